#include "calendar/ActivityWriter.h"
#include "calendar/BlackoutProcessor.h"
#include "calendar/CalendarItemSource.h"
#include "calendar/DateUtil.h"
#include "calendar/SchedulingError.h"
#include "database/DatabaseTransactionManager.h"
#include "platform/core/Clock.h"
#include "platform/i18n/ResourceManager.h"
#include "support/LocalZone.h"
#include "sync/SyncTestEnvironment.h"
#include "sync/SynchronizationSuiteClient.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

// The stand-in server's calendar rows as a device receives them, and an
// activity's way to the server and, deleted, off it.
class tst_CalendarDemoData : public QObject
{
    Q_OBJECT

    // The server's dates count from its start in UTC; so does the device here.
    const LocalZone m_zone{"UTC"};

    // The recorder is attached before the client is handed out, so it is already listening when
    // the caller starts a run. The client works on the environment's database, so the environment
    // must outlive it.
    std::unique_ptr<SynchronizationSuiteClient> suite(
        SyncTestEnvironment &env, SyncTestEnvironment::Recorder &recorder)
    {
        auto client = std::make_unique<SynchronizationSuiteClient>(*env.db);
        client->setUrl(env.syncUrl());
        client->setCode(QString(SyncTestEnvironment::CODE));
        client->setCredentials(QString(SyncTestEnvironment::USER), QString(SyncTestEnvironment::PASSWORD));
        recorder.listen(client.get(), this);
        return client;
    }

    // Builds a fresh client for each run and blocks until the recorder has seen the final event.
    // True needs both an end and a successful one. The recorder is declared before the client, so
    // the client is destroyed first. A run that isn't initial passes a time one minute back.
    bool synchronize(SyncTestEnvironment &env, bool initial)
    {
        SyncTestEnvironment::Recorder recorder;
        auto client = suite(env, recorder);
        if (initial)
            client->initialSynchronize();
        else
            client->synchronize(QDateTime::currentDateTime().addSecs(-60));
        return recorder.waitForFinal() && recorder.completed();
    }

    bool write(SyncTestEnvironment &env, const Transaction &transaction)
    {
        DatabaseTransactionManager queue(env.db.get());
        // The spy must exist before the transaction is queued, or a quick completion could go
        // unseen. The event is read only after the wait succeeds, because first() needs a recorded
        // entry.
        EventSpy<DatabaseTransactionManagerEvent> done(
            &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
        queue.addTransaction(transaction);
        return done.wait(10000) && !done.first().errorEncountered();
    }

    // Asks the server's own connection rather than the device's database, and returns the first
    // column of the first row. A failed query and an empty result both give an invalid QVariant.
    QVariant serverValue(SyncTestEnvironment &env, const QString &sql)
    {
        SqlResult rows;
        if (!env.services->database().connection().query(sql, {}, {}, &rows) || rows.isEmpty())
            return {};
        return rows.first().first();
    }

    // Turns the rules' exception into a value that can be compared: the message when the start is
    // refused, a null string when it is accepted. Exceptions of other types pass through.
    static QString refusal(BlackoutProcessor &rules, const QString &visit, const QDateTime &start)
    {
        QtxCalendarObject item;
        item.visitNumber = visit;
        try {
            rules.validateScheduleAttempt(item, start);
        } catch (const SchedulingError &error) {
            return error.message();
        }
        return {};
    }

private Q_SLOTS:
    // The checks below look for English message fragments, so the locale is pinned.
    void initTestCase() { ResourceManager::instance().setLocaleChain({u"en_US"_s}); }
    // Set before each test function because Qt Test drops the pattern when a function ends. It
    // matches every warning text.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void demoRowsReachTheDevice();
    void activityReachesTheServerAndLeavesItForGood();
};

void tst_CalendarDemoData::demoRowsReachTheDevice()
{
    SyncTestEnvironment env;
    QString error;
    QVERIFY2(env.start(&error), qPrintable(error));
    QVERIFY(synchronize(env, true));
    Database &db = *env.db;
    const QDate today = QDateTime::currentDateTimeUtc().date();

    // Every audit has the client; the windows are each planned audit's.
    QCOMPARE(db.executeQuery(u"SELECT COUNT(*) AS N FROM nv_audits WHERE COCL_CODE = 'CL-100'"_s)
                 .first()
                 .integer(u"N"_s),
        29);
    QCOMPARE(db.executeQuery(u"SELECT NAME FROM customers WHERE CODE = 'CL-100'"_s).first().text(u"NAME"_s),
        u"Coastal Foods Group"_s);
    // One entry per audit in AUDIT_NO order, with a null string where an audit has no window. The
    // sizes are compared first so that the loop can't index past the end.
    const QStringList windows{u"08:00-17:00"_s, u"09:30-16:45"_s, QString(), u"07:00-15:00"_s, QString(),
        QString(), QString(), QString(), QString(), QString(), QString(), QString(), u"08:00-17:00"_s,
        u"08:00-17:00"_s, u"09:00-18:00"_s};
    const SqlResult audits = db.executeQuery(
        u"SELECT NV_ATTRIBUTE2 FROM nv_audits WHERE AUDIT_NO LIKE 'A1%' ORDER BY AUDIT_NO"_s);
    QCOMPARE(audits.size(), windows.size());
    for (qsizetype i = 0; i < audits.size(); ++i)
        QCOMPARE(audits.at(i).text(u"NV_ATTRIBUTE2"_s), windows.at(i));

    // The rules see them: V1001 (A1001 and A1002 at F-301) has the window 09:30-16:45.
    BlackoutProcessor rules(db, Clock::system(), ResourceManager::instance());
    // The result lies 7 to 13 days ahead, clear of the dated blackouts three and six days on. If
    // today is a Wednesday, dayOn(2) starts at the next Wednesday and steps six days to a Tuesday.
    const auto dayOn = [&](int weekday) { // the next such weekday, 0 = Sunday, at least a week on
        QDate d = today.addDays(7);
        while (DateUtil::weekdayNumber(d) != weekday)
            d = d.addDays(1);
        return d;
    };
    // Adding elapsed seconds gives the wall-clock time because the zone is UTC, without clock
    // changes: 9:15 is 33300 seconds after midnight.
    const auto at = [](QDate d, int hour, int minute = 0) {
        return DateUtil::startOfDay(d).addSecs(hour * 3600 + minute * 60);
    };
    const QDate tuesday = dayOn(2);
    QVERIFY(refusal(rules, u"V1001"_s, at(tuesday, 9, 15)).contains(u"cannot start before"_s));
    // The opening minute itself is allowed; a quarter of an hour earlier is not.
    QCOMPARE(refusal(rules, u"V1001"_s, at(tuesday, 9, 30)), QString());
    QVERIFY(refusal(rules, u"V1002"_s, at(tuesday, 23, 30)).contains(u"cannot start after"_s));
    // Sundays for everyone; Monday lunch at F-301 only.
    QVERIFY(refusal(rules, u"V1003"_s, at(dayOn(0), 10)).contains(u"weekly blackout day"_s));
    QVERIFY(refusal(rules, u"V1001"_s, at(dayOn(1), 12, 30)).contains(u"weekly blackout time"_s));
    QCOMPARE(refusal(rules, u"V1003"_s, at(dayOn(1), 12, 30)), QString());
    // The holiday six days on; the retail programme's routine afternoon three days on.
    const QDate holiday = today.addDays(6);
    // Run on a Monday, the holiday falls on a Sunday, where the weekly blackout day applies as
    // well, so the message check is skipped.
    if (DateUtil::weekdayNumber(holiday) != 0)
        QVERIFY(refusal(rules, u"V1003"_s, at(holiday, 10)).contains(u"falls on a blackout day"_s));
    const QDate routine = today.addDays(3);
    // Leaves out Sunday, when V1002 would be refused too, and Monday, which has its own blackout
    // time at F-301. Run on a Thursday or Friday, this block is skipped.
    if (DateUtil::weekdayNumber(routine) > 1) {
        QVERIFY(refusal(rules, u"V1001"_s, at(routine, 15)).contains(u"falls in a blackout time"_s));
        QCOMPARE(refusal(rules, u"V1002"_s, at(routine, 15)), QString()); // a follow-up audit
    }

    // V1002's item: a deadline without a time at 23:59 of its day, two days of notice;
    // V1012 on the day between stays open; V1003 is locked; V1004 comes last.
    CalendarItemSource source(db, ResourceManager::instance());
    CalendarItems items;
    // The range runs from today's midnight to the end of the seventh day after it, eight calendar
    // days in all.
    source.loadVisits({DateUtil::startOfDay(today), DateUtil::endOfDay(today.addDays(7))}, items);
    QCOMPARE(items.size(), 5);
    QCOMPARE(items.at(1)->visitNumber, u"V1002"_s);
    QCOMPARE(items.at(1)->maxSchedule, at(today.addDays(5), 23, 59));
    QCOMPARE(items.at(1)->advanceSchedule, 2.0);
    QVERIFY(!items.at(0)->hasAdvanceSchedule());
    QCOMPARE(items.at(2)->visitNumber, u"V1012"_s);
    QVERIFY(!items.at(2)->readOnly);
    QCOMPARE(items.at(3)->visitNumber, u"V1003"_s);
    QVERIFY(items.at(3)->readOnly);
    QCOMPARE(items.at(4)->visitNumber, u"V1004"_s);

    // Jordan Doe's two activities; no visit of the next seven days beyond the five.
    CalendarItems activities;
    source.loadActivities({DateUtil::startOfDay(today), DateUtil::endOfDay(today.addDays(7))}, activities);
    QCOMPARE(activities.size(), 2);
    QCOMPARE(activities.at(0)->title, u"Team meeting"_s);
    QCOMPARE(activities.at(1)->label, QString(u""_s));
    QCOMPARE(db.executeQuery(u"SELECT COUNT(*) AS N FROM nv_emp_calendar WHERE EMP_NO = 'E100'"_s)
                 .first()
                 .integer(u"N"_s),
        5);
    // The other three fill the desktop calendar's weeks after the next, on three days.
    CalendarItems later;
    // Starts the day after the previous range ends, so no start time falls in both: two activities
    // there and three here account for the five rows counted above.
    source.loadActivities(
        {DateUtil::startOfDay(today.addDays(8)), DateUtil::endOfDay(today.addDays(12))}, later);
    QCOMPARE(later.size(), 3);
    // Equal dates collapse in the set, so three entries mean that no two activities share a day.
    QSet<QDate> days;
    for (const CalendarItem &activity : later)
        days.insert(activity->startTime.date());
    QCOMPARE(days.size(), 3);
}

void tst_CalendarDemoData::activityReachesTheServerAndLeavesItForGood()
{
    SyncTestEnvironment env;
    QString error;
    QVERIFY2(env.start(&error), qPrintable(error));
    QVERIFY(synchronize(env, true));
    QVERIFY(env.storeUser());

    ActivityWriter writer(
        *env.db, Clock::system(), QString(SyncTestEnvironment::USER), ResourceManager::instance());
    const QDateTime start = QDateTime::currentDateTime().addDays(2);
    const ActivityWriter::Change added = writer.add(u"Lab visit"_s, u"Samples"_s, start, start.addSecs(3600));
    // The writer hands back the transaction for the caller to queue, and it is checked here before
    // being dereferenced.
    QVERIFY(added.transaction);
    QVERIFY(write(env, *added.transaction));
    QVERIFY(synchronize(env, false));
    // The same sequence value finds the row on the device and on the server.
    const QString seq = added.item->activitySeq;
    QCOMPARE(serverValue(env, u"SELECT NAME FROM nv_emp_calendar WHERE SEQ = '%1'"_s.arg(seq)).toString(),
        u"Lab visit"_s);
    // Exactly one row: the synchronization must not leave a second copy beside the device's own.
    QCOMPARE(
        env.value(u"SELECT COUNT(*) FROM nv_emp_calendar WHERE SEQ = :s"_s, {u":s"_s}, {seq}).toInt(), 1);

    QVERIFY(write(env, writer.remove(seq)));
    QVERIFY(synchronize(env, false));
    QCOMPARE(
        serverValue(env, u"SELECT COUNT(*) FROM nv_emp_calendar WHERE SEQ = '%1'"_s.arg(seq)).toInt(), 0);
    QCOMPARE(
        env.value(u"SELECT COUNT(*) FROM nv_emp_calendar WHERE SEQ = :s"_s, {u":s"_s}, {seq}).toInt(), 0);
    // One more run shows that the deleted row doesn't come back from the server.
    QVERIFY(synchronize(env, false));
    QCOMPARE(
        env.value(u"SELECT COUNT(*) FROM nv_emp_calendar WHERE SEQ = :s"_s, {u":s"_s}, {seq}).toInt(), 0);
    // Counts every row, so only the five demo activities may be left.
    QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_emp_calendar"_s).toInt(), 5);
}

} // namespace qtx::test

// Supplies a main with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(qtx::test::tst_CalendarDemoData)
#include "tst_CalendarDemoData.moc"
