/*
 * Checks the transactions that VisitReschedule builds to move or clear a visit's times. Building
 * and running are separate steps: the class returns statements, and fixture.run() executes them.
 * Results are then read back from the visit, its perform rows and the history table. Further tests
 * cover a statement that fails midway and a visit without a row.
 */
#include "calendar/CalendarDatabase.h"
#include "calendar/VisitReschedule.h"
#include "database/Database.h"
#include "support/LocalZone.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// Longer than the 30 characters kept in the user columns, so the cut shows in the stored values.
const QString longUser = u"auditor.with.a.rather.long.user.name"_s; // 36 characters
const QDate day(2026, 3, 12);

QDateTime at(int hour)
{
    return CalendarDatabase::local(day, QTime(hour, 0));
}
} // namespace

// Only the first test compares against the clock and fixes a zone; the others look at nulls,
// counts or unchanged values.
class tst_VisitReschedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void rescheduleWritesTimesEverywhereAndHistory_data();
    void rescheduleWritesTimesEverywhereAndHistory();
    void unscheduleClearsWithoutHistory();
    void aFailingStatementLeavesNothing();
    void aVisitWithoutItsRowGivesNothing();
};

// The unscheduled case matters for the history, whose old times must then be null.
void tst_VisitReschedule::rescheduleWritesTimesEverywhereAndHistory_data()
{
    QTest::addColumn<bool>("scheduled");
    QTest::newRow("scheduled visit") << true;
    QTest::newRow("unscheduled visit") << false;
}

// V1 gets a second audit, so two perform rows must change. V2 with its own audit is there to show
// that the update stays within one visit.
void tst_VisitReschedule::rescheduleWritesTimesEverywhereAndHistory()
{
    QFETCH(bool, scheduled);
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    fixture.addAudit(u"A2"_s, QString(CalendarDatabase::VISIT));
    fixture.addVisit(u"V2"_s);
    fixture.addAudit(u"A3"_s, u"V2"_s);
    if (!scheduled)
        fixture.builder().execute(
            u"UPDATE nv_visits SET SCHDL_START_DATETIME = NULL, SCHDL_END_DATETIME = NULL "
            "WHERE VISIT_NO = 'V1'"_s);
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    // Fixes the time that the history row must carry as its creation date.
    fixture.clock().setNow(QDateTime(QDate(2026, 3, 2), QTime(7, 30), Qt::UTC));
    // The old times have to be read before the transaction runs, because it overwrites them and
    // the history must still show them.
    const QVariantMap before = fixture
                                   .rows(u"SELECT SCHDL_START_DATETIME AS S, SCHDL_END_DATETIME AS E "
                                         "FROM nv_visits WHERE VISIT_NO = 'V1'"_s)
                                   .first();

    VisitReschedule reschedule(fixture.db(), fixture.clock(), longUser);
    const std::optional<Transaction> transaction = reschedule.reschedule(u"V1"_s, at(14), at(16));
    QVERIFY(transaction);
    // Three tables are written: the visit, its perform rows and the history.
    QCOMPARE(transaction->statements.size(), 3);
    QVERIFY2(fixture.run(*transaction), qPrintable(fixture.errorText()));

    // The times are compared inside the query with bound values, so a count of 1 means that both
    // times and the user match on the same row.
    QCOMPARE(fixture
                 .value(u"SELECT COUNT(*) FROM nv_visits WHERE VISIT_NO = 'V1' AND SCHDL_START_DATETIME = :s "
                        "AND SCHDL_END_DATETIME = :e AND MODIFY_USER = :u"_s,
                     {{u"s"_s, at(14)}, {u"e"_s, at(16)}, {u"u"_s, longUser.left(30)}})
                 .toInt(),
        1);
    // One row for the fixture's audit and one for A2, both with the new times.
    QCOMPARE(
        fixture
            .value(
                u"SELECT COUNT(*) FROM nv_audit_perform WHERE VISIT_NO = 'V1' AND SCHDL_START_DATETIME = :s "
                "AND SCHDL_END_DATETIME = :e AND MODIFY_USER = :u"_s,
                {{u"s"_s, at(14)}, {u"e"_s, at(16)}, {u"u"_s, longUser.left(30)}})
            .toInt(),
        2);
    // The other visit's perform row is left alone.
    QCOMPARE(
        fixture
            .value(u"SELECT COUNT(*) FROM nv_audit_perform WHERE VISIT_NO = 'V2' AND MODIFY_USER IS NULL"_s)
            .toInt(),
        1);

    const QList<QVariantMap> history = fixture.rows(u"SELECT * FROM nv_visit_history"_s);
    QCOMPARE(history.size(), 1);
    const QVariantMap row = history.first();
    QCOMPARE(row.value(u"VISIT_NO"_s).toString(), u"V1"_s);
    QCOMPARE(row.value(u"FROM_SCHED_START_DATE"_s), before.value(u"S"_s));
    QCOMPARE(row.value(u"FROM_SCHED_END_DATE"_s), before.value(u"E"_s));
    // A visit that had no times still gets its history row, with nulls as the old start and end.
    QCOMPARE(row.value(u"FROM_SCHED_START_DATE"_s).isNull(), !scheduled);
    QCOMPARE(row.value(u"TO_SCHED_START_DATE"_s).toDateTime(), at(14));
    QCOMPARE(row.value(u"TO_SCHED_END_DATE"_s).toDateTime(), at(16));
    QCOMPARE(row.value(u"CREATE_DATE"_s).toDateTime(), fixture.clock().now());
    // The history stores the user in upper case, while the visit and perform rows keep the case as
    // given. Both are cut to 30 characters.
    QCOMPARE(row.value(u"CREATE_USER"_s).toString(), longUser.toUpper().left(30));
    QCOMPARE(row.value(u"MODIFY_USER"_s).toString(), longUser.toUpper().left(30));
    QCOMPARE(row.value(u"DIRTY_FLG"_s).toString(), u"Y"_s);

    // One date form: every date written is a Julian-day number.
    QCOMPARE(
        fixture
            .value(u"SELECT COUNT(*) FROM nv_visits WHERE VISIT_NO = 'V1' AND typeof(SCHDL_START_DATETIME) = "
                   "'real' AND typeof(SCHDL_END_DATETIME) = 'real' AND typeof(MODIFY_DATE) = 'real'"_s)
            .toInt(),
        1);
    // The old times are not part of this check, as they are null in the unscheduled case and
    // typeof would not give 'real'.
    QCOMPARE(fixture
                 .value(u"SELECT COUNT(*) FROM nv_visit_history WHERE typeof(TO_SCHED_START_DATE) = 'real' "
                        "AND typeof(CREATE_DATE) = 'real' AND typeof(MODIFY_DATE) = 'real'"_s)
                 .toInt(),
        1);
}

// Clearing takes one statement fewer than moving, since no history row is written. The visit row
// still records who changed it and when.
void tst_VisitReschedule::unscheduleClearsWithoutHistory()
{
    CalendarDatabase fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    VisitReschedule reschedule(fixture.db(), fixture.clock(), u"jdoe"_s);
    const Transaction transaction = reschedule.unschedule(u"V1"_s);
    QCOMPARE(transaction.statements.size(), 2);
    QVERIFY2(fixture.run(transaction), qPrintable(fixture.errorText()));
    QCOMPARE(
        fixture
            .value(u"SELECT COUNT(*) FROM nv_visits WHERE SCHDL_START_DATETIME IS NULL AND "
                   "SCHDL_END_DATETIME IS NULL AND MODIFY_USER = 'jdoe' AND typeof(MODIFY_DATE) = 'real'"_s)
            .toInt(),
        1);
    // The fixture's single audit has one perform row, and it is cleared along with the visit.
    QCOMPARE(
        fixture.value(u"SELECT COUNT(*) FROM nv_audit_perform WHERE SCHDL_START_DATETIME IS NULL"_s).toInt(),
        1);
    QCOMPARE(fixture.value(u"SELECT COUNT(*) FROM nv_visit_history"_s).toInt(), 0);
}

// The trigger blocks updates of the perform rows. Whatever the transaction had already written
// must be undone, so neither a new start nor a history row may remain.
void tst_VisitReschedule::aFailingStatementLeavesNothing()
{
    CalendarDatabase fixture;
    fixture.builder().execute(u"CREATE TRIGGER refuse_perform BEFORE UPDATE ON nv_audit_perform "
                              "BEGIN SELECT RAISE(ABORT, 'perform rows are locked'); END"_s);
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    const QVariant before = fixture.value(u"SELECT SCHDL_START_DATETIME FROM nv_visits"_s);
    VisitReschedule reschedule(fixture.db(), fixture.clock(), u"jdoe"_s);
    const std::optional<Transaction> transaction = reschedule.reschedule(u"V1"_s, at(14), at(16));
    // Building succeeds, because the trigger acts only when the statements are run.
    QVERIFY(transaction);
    QVERIFY(!fixture.run(*transaction));
    // The database's own message is passed on, which shows that the trigger caused the failure and
    // not some other error.
    QVERIFY2(fixture.errorText().contains(u"perform rows are locked"_s), qPrintable(fixture.errorText()));
    QCOMPARE(fixture.value(u"SELECT SCHDL_START_DATETIME FROM nv_visits"_s), before);
    QCOMPARE(fixture.value(u"SELECT COUNT(*) FROM nv_visit_history"_s).toInt(), 0);
}

// A reschedule of an unknown visit gives no transaction, so callers must test the result before
// running it.
void tst_VisitReschedule::aVisitWithoutItsRowGivesNothing()
{
    CalendarDatabase fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    VisitReschedule reschedule(fixture.db(), fixture.clock(), u"jdoe"_s);
    QVERIFY(!reschedule.reschedule(u"V404"_s, at(14), at(16)));
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_VisitReschedule)
#include "tst_VisitReschedule.moc"
