/*
 * Runs a ScheduleProcessor against a CalendarDatabase fixture and checks what it sends out: calls
 * to a RecordingPicker for bounds and blackouts, and events for saves and unschedules. Rows are
 * shaped before the fixture is opened, and the processor is then built on the fixture's database
 * and clock. Picker tests compare a list of call strings, so the order of calls counts as well as
 * their content. Save tests attach the spy before calling, because a refusal is dispatched before
 * the call returns, while a write answers only once the event loop has run.
 */
#include "calendar/CalendarDatabase.h"
#include "calendar/RecordingPicker.h"
#include "calendar/ScheduleProcessor.h"
#include "calendar/ScheduleProcessorEvent.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "platform/i18n/ResourceManager.h"
#include "support/EventSpy.h"
#include "support/LocalZone.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// Offsets count from this Monday: 8 gives 10 March, the day the fixture's visit is expected from
// 09:00 to 11:00, and 18 gives 20 March.
const QDate monday(2026, 3, 2);

// Serves both for values put into rows and for expected values, so the two sides of a comparison
// are built in the same way.
QDateTime at(QDate day, int hour, int minute = 0)
{
    return CalendarDatabase::local(day, QTime(hour, minute));
}

// Looks the text up by the processor's own key, so a change of wording does not break the tests
// that expect it.
QString saveError()
{
    return ResourceManager::instance().getString(QString(ScheduleProcessor::SAVE_ERROR_KEY));
}

using Spy = EventSpy<ScheduleProcessorEvent>;
// The caller owns the spy. Tests hold it in a unique_ptr declared after the processor, so it is
// destroyed before the object it listens to.
Spy *spyOn(ScheduleProcessor &processor)
{
    return new Spy(&processor,
        {ScheduleProcessorEvent::VISIT_SCHEDULE_COMPLETE, ScheduleProcessorEvent::VISIT_SCHEDULE_ERROR});
}
} // namespace

// Each test builds its own fixture and processor, so no rows or queued writes carry over from one
// to the next.
class tst_ScheduleProcessor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern matches any text, so one warning during a test fails it, even if all comparisons
    // pass. It is set anew for each test function and each data row.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void boundsFeedThePicker_data();
    void boundsFeedThePicker();
    void blackoutsFeedThePicker();
    void refusalAnswersBeforeSaveReturns();
    void saveAcceptsTheDeadlineDay();
    void twoSavesInOneRunGetOneAnswer();
    void unscheduleAnswersComplete();
    void failedWriteAnswersWithTheSaveError();
    void visitWithoutItsRowWritesNothing();
};

// The maps hold column names and values: first and second for the visit's audits, visit for the
// visit row. An empty map leaves the fixture's row as it is. The calls column is the full sequence
// expected, so an extra call fails as surely as a missing one.
void tst_ScheduleProcessor::boundsFeedThePicker_data()
{
    QTest::addColumn<QVariantMap>("first");
    QTest::addColumn<QVariantMap>("second"); // empty for a visit of one audit
    QTest::addColumn<QVariantMap>("visit");
    QTest::addColumn<QStringList>("calls");
    const QVariantMap none;
    // Without hours on the audit the window falls back to 00:00-23:00, and without dates neither a
    // floor nor a ceiling is sent.
    QTest::newRow("scheduled times, no bounds")
        << none << none << none
        << QStringList{u"start 2026-03-10 09:00"_s, u"end 2026-03-10 11:00"_s, u"window 00:00-23:00"_s};
    // The visit still has its scheduled times on 10 March; the actual ones on 2 March replace them
    // in the calls.
    QTest::newRow("actual times come first")
        << none << none
        << QVariantMap{{u"ACTUAL_START_DATETIME"_s, at(monday, 8)},
               {u"ACTUAL_END_DATETIME"_s, at(monday, 10)}}
        << QStringList{u"start 2026-03-02 08:00"_s, u"end 2026-03-02 10:00"_s, u"window 00:00-23:00"_s};
    // Bounds narrow over both audits. The floor is the later of 5 and 7 March, the ceiling the
    // earlier of 20 and 25 March, and the window runs from the later opening, 09:30, to the
    // earlier closing, 16:45. Start and end are sent twice here, against once for a visit of one
    // audit.
    QTest::newRow("latest start, earliest deadline, a deadline day to 23:59")
        << QVariantMap{{u"DONT_SCHDL_BEFORE_DATE"_s, CalendarDatabase::storedDate(monday.addDays(3))},
               {u"DEADLINE_DATE"_s, CalendarDatabase::storedDate(monday.addDays(18))},
               {u"NV_ATTRIBUTE2"_s, u"09:30-17:00"_s}}
        << QVariantMap{{u"DONT_SCHDL_BEFORE_DATE"_s, CalendarDatabase::storedDate(monday.addDays(5))},
               {u"DEADLINE_DATE"_s, CalendarDatabase::storedDate(monday.addDays(23))},
               {u"NV_ATTRIBUTE2"_s, u"08:00-16:45"_s}}
        << none
        << QStringList{u"start 2026-03-10 09:00"_s, u"end 2026-03-10 11:00"_s, u"start 2026-03-10 09:00"_s,
               u"end 2026-03-10 11:00"_s, u"floor 2026-03-07"_s, u"ceiling 2026-03-20"_s,
               u"window 09:30-16:45"_s};
    // The recorded ceiling shows only the day, so 15:00 does not appear in it. The 23:59 check in
    // the test body is skipped for this row, as the hour is not zero.
    QTest::newRow("a deadline with a time stays")
        << QVariantMap{{u"DEADLINE_DATE"_s, at(monday.addDays(18), 15)}} << none << none
        << QStringList{u"start 2026-03-10 09:00"_s, u"end 2026-03-10 11:00"_s, u"ceiling 2026-03-20"_s,
               u"window 00:00-23:00"_s};
}

void tst_ScheduleProcessor::boundsFeedThePicker()
{
    QFETCH(QVariantMap, first);
    QFETCH(QVariantMap, second);
    QFETCH(QVariantMap, visit);
    QFETCH(QStringList, calls);
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    if (!first.isEmpty())
        fixture.setAudit(QString(CalendarDatabase::AUDIT), first);
    // A2 is added only when the row asks for it: a second audit repeats the start and end calls
    // and would change the sequence of the other rows.
    if (!second.isEmpty())
        fixture.addAudit(u"A2"_s, QString(CalendarDatabase::VISIT), second);
    // A column name cannot be a bound value, so it is pasted into the statement while the value is
    // bound. Without a WHERE clause the update reaches every visit row.
    for (auto it = visit.cbegin(); it != visit.cend(); ++it)
        fixture.builder().execute(u"UPDATE nv_visits SET %1 = :v"_s.arg(it.key()), {{u"v"_s, it.value()}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    ScheduleProcessor processor(fixture.db(), fixture.clock(), u"jdoe"_s, ResourceManager::instance());
    RecordingPicker picker;
    processor.setDateRange(&picker);
    processor.processScheduleBounds(QString(CalendarDatabase::VISIT));
    QCOMPARE(picker.calls, calls);
    // Applies only to a deadline stored at midnight, which stands for the whole day: 20 March
    // 00:00 becomes 20 March 23:59.
    if (first.contains(u"DEADLINE_DATE"_s) && !first.value(u"DEADLINE_DATE"_s).toDateTime().time().hour())
        QCOMPARE(processor.maxScheduledDate(), at(monday.addDays(18), 23, 59));
}

// Covers the four accepted forms, a weekday or a date, each for the whole day or for a span of
// hours. Six rows go in and four calls come out, in the order in which the rows were added.
void tst_ScheduleProcessor::blackoutsFeedThePicker()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    const QDateTime wednesday = CalendarDatabase::storedDate(monday.addDays(2));
    // Day names are taken in either case and become numbers counted from Monday: "mon" gives 1 and
    // "TUE" gives 2.
    fixture.addBlackout({{u"WEEKLY_BLACKOUT_DATE"_s, u"mon"_s}});
    fixture.addBlackout({{u"WEEKLY_BLACKOUT_DATE"_s, u"TUE"_s}, {u"OBD_ATTRIBUTE2"_s, u"12:00-13:00"_s}});
    fixture.addBlackout({{u"BLACKOUT_DATE"_s, wednesday}});
    fixture.addBlackout({{u"BLACKOUT_DATE"_s, wednesday}, {u"OBD_ATTRIBUTE2"_s, u"14:00-16:00"_s}});
    // Dropped: no dash, and a time that is no number.
    fixture.addBlackout({{u"BLACKOUT_DATE"_s, wednesday}, {u"OBD_ATTRIBUTE2"_s, u"14"_s}});
    // No call for weekday 5 follows, so an unreadable time drops the whole row and does not widen
    // it to a full day. The drop must also be silent, since a warning would fail the test.
    fixture.addBlackout({{u"WEEKLY_BLACKOUT_DATE"_s, u"FRI"_s}, {u"OBD_ATTRIBUTE2"_s, u"ten-11:00"_s}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    ScheduleProcessor processor(fixture.db(), fixture.clock(), u"jdoe"_s, ResourceManager::instance());
    RecordingPicker picker;
    processor.setDateRange(&picker);
    processor.buildBlackoutsForVisit(QString(CalendarDatabase::VISIT));
    QCOMPARE(picker.calls,
        (QStringList{u"weekday 1"_s, u"weekday time 2 12:00-13:00"_s, u"date 2026-03-04"_s,
            u"time 2026-03-04 14:00-16:00"_s}));
    // The picker takes no bounds from the collection; nothing is collected.
    QVERIFY(processor.collection().isEmpty());
}

// The audit opens at 09:00 and the visit is to start at 08:00 on 10 March. The bounds were not
// loaded beforehand, so the save finds the audit's hours by itself.
void tst_ScheduleProcessor::refusalAnswersBeforeSaveReturns()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    fixture.setAudit(QString(CalendarDatabase::AUDIT), {{u"NV_ATTRIBUTE2"_s, u"09:00-17:00"_s}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    ScheduleProcessor processor(fixture.db(), fixture.clock(), u"jdoe"_s, ResourceManager::instance());
    std::unique_ptr<Spy> spy(spyOn(processor));
    processor.saveVisitSchedule(
        QString(CalendarDatabase::VISIT), at(monday.addDays(8), 8), at(monday.addDays(8), 10));
    // There is no wait before this line: the error has to be there as soon as the save returns.
    QCOMPARE(spy->size(), 1);
    QCOMPARE(spy->first().type(), QString(ScheduleProcessorEvent::VISIT_SCHEDULE_ERROR));
    QCOMPARE(spy->first().message, u"This visit cannot start before 03/10/2026 09:00."_s);
    // An idle queue and an empty history table show that the refusal came before anything was
    // queued for writing.
    QVERIFY(!processor.queue()->isProcessing());
    QCOMPARE(fixture.value(u"SELECT COUNT(*) FROM nv_visit_history"_s).toInt(), 0);
}

// The deadline is stored as 11 March 00:00, yet a visit from 22:00 to 23:00 that day is accepted,
// because the limit is 23:59. The next day is refused.
void tst_ScheduleProcessor::saveAcceptsTheDeadlineDay()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    const QDate deadline = monday.addDays(9);
    fixture.setAudit(
        QString(CalendarDatabase::AUDIT), {{u"DEADLINE_DATE"_s, CalendarDatabase::storedDate(deadline)}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    ScheduleProcessor processor(fixture.db(), fixture.clock(), u"jdoe"_s, ResourceManager::instance());
    processor.processScheduleBounds(QString(CalendarDatabase::VISIT));
    std::unique_ptr<Spy> spy(spyOn(processor));
    processor.saveVisitSchedule(QString(CalendarDatabase::VISIT), at(deadline, 22), at(deadline, 23));
    QVERIFY(spy->wait());
    QCOMPARE(spy->first().type(), QString(ScheduleProcessorEvent::VISIT_SCHEDULE_COMPLETE));
    processor.saveVisitSchedule(
        QString(CalendarDatabase::VISIT), at(deadline.addDays(1), 9), at(deadline.addDays(1), 10));
    // The spy still holds the first answer, so the refusal is the second event. It needs no wait,
    // unlike the accepted save above.
    QCOMPARE(spy->size(), 2);
    QCOMPARE(spy->last().message, u"This visit cannot be scheduled after 03/11/2026 23:59."_s);
}

// Both saves are made before control returns to the event loop. Both are written, but only one
// event answers them.
void tst_ScheduleProcessor::twoSavesInOneRunGetOneAnswer()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    // Read before either save, as the visit row is overwritten later and the first history row
    // must be compared with the old start.
    const QDateTime stored = fixture.value(u"SELECT SCHDL_START_DATETIME FROM nv_visits"_s).toDateTime();
    ScheduleProcessor processor(fixture.db(), fixture.clock(), u"jdoe"_s, ResourceManager::instance());
    std::unique_ptr<Spy> spy(spyOn(processor));
    processor.saveVisitSchedule(
        QString(CalendarDatabase::VISIT), at(monday.addDays(8), 13), at(monday.addDays(8), 15));
    processor.saveVisitSchedule(
        QString(CalendarDatabase::VISIT), at(monday.addDays(9), 9), at(monday.addDays(9), 11));
    QVERIFY(spy->wait());
    // The wait above ends with the first event. The extra 200 ms give a second one time to arrive;
    // without them a count of one would prove little.
    QTest::qWait(200);
    QCOMPARE(spy->size(), 1);
    QCOMPARE(spy->first().type(), QString(ScheduleProcessorEvent::VISIT_SCHEDULE_COMPLETE));
    // Two history rows; the first starts from the times stored before either save.
    const QList<QVariantMap> history = fixture.rows(
        u"SELECT FROM_SCHED_START_DATE, TO_SCHED_START_DATE FROM nv_visit_history ORDER BY rowid"_s);
    QCOMPARE(history.size(), 2);
    QCOMPARE(history.at(0).value(u"FROM_SCHED_START_DATE"_s).toDateTime(), stored);
    // The later save is the one that lasts: the last history row and the visit both hold 11 March
    // 09:00, not 10 March 13:00.
    QCOMPARE(history.at(1).value(u"TO_SCHED_START_DATE"_s).toDateTime(), at(monday.addDays(9), 9));
    QCOMPARE(fixture.value(u"SELECT SCHDL_START_DATETIME FROM nv_visits"_s).toDateTime(),
        at(monday.addDays(9), 9));
}

// An unschedule gives the same event type as a completed save, but it empties the start and adds
// no history row.
void tst_ScheduleProcessor::unscheduleAnswersComplete()
{
    CalendarDatabase fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    ScheduleProcessor processor(fixture.db(), fixture.clock(), u"jdoe"_s, ResourceManager::instance());
    std::unique_ptr<Spy> spy(spyOn(processor));
    processor.unscheduleVisit(QString(CalendarDatabase::VISIT));
    QVERIFY(spy->wait());
    QCOMPARE(spy->first().type(), QString(ScheduleProcessorEvent::VISIT_SCHEDULE_COMPLETE));
    QVERIFY(fixture.value(u"SELECT SCHDL_START_DATETIME FROM nv_visits"_s).isNull());
    QCOMPARE(fixture.value(u"SELECT COUNT(*) FROM nv_visit_history"_s).toInt(), 0);
}

void tst_ScheduleProcessor::failedWriteAnswersWithTheSaveError()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    // The trigger makes the history insert fail inside the database, so the save gets past the
    // checks and breaks while it is being written.
    fixture.builder().execute(u"CREATE TRIGGER refuse_history BEFORE INSERT ON nv_visit_history "
                              "BEGIN SELECT RAISE(ABORT, 'no history'); END"_s);
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    const QVariant before = fixture.value(u"SELECT SCHDL_START_DATETIME FROM nv_visits"_s);
    ScheduleProcessor processor(fixture.db(), fixture.clock(), u"jdoe"_s, ResourceManager::instance());
    std::unique_ptr<Spy> spy(spyOn(processor));
    processor.saveVisitSchedule(
        QString(CalendarDatabase::VISIT), at(monday.addDays(8), 9), at(monday.addDays(8), 11));
    QVERIFY(spy->wait());
    QCOMPARE(spy->first().type(), QString(ScheduleProcessorEvent::VISIT_SCHEDULE_ERROR));
    QCOMPARE(spy->first().message, saveError());
    // The unchanged start shows that the visit's update did not outlive the failed insert: the
    // statements stand or fall together.
    QCOMPARE(fixture.value(u"SELECT SCHDL_START_DATETIME FROM nv_visits"_s), before);
}

// With the visit row gone the save answers with the same text as a failed write, but at once and
// without using the queue.
void tst_ScheduleProcessor::visitWithoutItsRowWritesNothing()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    fixture.builder().execute(u"DELETE FROM nv_visits"_s);
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    ScheduleProcessor processor(fixture.db(), fixture.clock(), u"jdoe"_s, ResourceManager::instance());
    std::unique_ptr<Spy> spy(spyOn(processor));
    processor.saveVisitSchedule(
        QString(CalendarDatabase::VISIT), at(monday.addDays(8), 9), at(monday.addDays(8), 11));
    QCOMPARE(spy->size(), 1);
    QCOMPARE(spy->first().message, saveError());
    QVERIFY(!processor.queue()->isProcessing());
    // The user column of the perform rows is filled by a write, so a value in it would betray a
    // partial one.
    QCOMPARE(
        fixture.value(u"SELECT COUNT(*) FROM nv_audit_perform WHERE MODIFY_USER IS NOT NULL"_s).toInt(), 0);
}

} // namespace qtx::test

// Starts a core application without a GUI, which supplies the event loop that the waits on the spy
// depend on.
QTEST_GUILESS_MAIN(qtx::test::tst_ScheduleProcessor)
#include "tst_ScheduleProcessor.moc"
