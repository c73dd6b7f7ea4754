/*
 * Checks which buttons a visit's bar offers and how many days ahead of its planned date a visit
 * may be performed. The data rows hold one case each: a reference code with a planned date, or
 * changes to a default visit row, with the expected answers beside them. Both table-driven tests
 * pin the time zone, add reference codes to a fixture database, open it and then ask the rules,
 * passing a fixed current time. Codes go in through the builder before the fixture is opened,
 * since the rules read them from the open database.
 */
#include "calendar/CalendarDatabase.h"
#include "support/LocalZone.h"
#include "visit/BUPerformCutoffUtil.h"
#include "visit/VisitBarRules.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// Now is the afternoon of 10 March 2026, local time.
const QDate today(2026, 3, 10);

// Mid-afternoon is chosen so that a start at 09:00 lies before it and one at 23:30 after it, both
// on the same day. That lets the rows tell a comparison by day from one by time.
QDateTime now()
{
    return CalendarDatabase::local(today, QTime(15, 20));
}

// The unchanged row describes a visit with Perform and Schedule enabled, Lock hidden and the job
// attachments visible. A test names only the columns it changes, so a differing result comes from
// those columns.
QVariantMap master(const QVariantMap &changes = {})
{
    QVariantMap row{{u"AUDIT_STATUS"_s, u"CREATED"_s}, {u"BU_CODE"_s, u"FOOD"_s},
        {u"SCHDL_START_DATETIME"_s, CalendarDatabase::local(today, QTime(9, 0))}, {u"FLG_LOCKED"_s, u"N"_s},
        {u"AUTOMATIC_TIMES_FLG"_s, u"N"_s}, {u"AUTO_START_FLG"_s, u"N"_s}, {u"KQ_JOB_NO"_s, u"J-1"_s}};
    // Inserting an existing key replaces its value, so a change wins over the default. A null
    // change keeps the key with a null value and does not remove it.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}
} // namespace

class tst_VisitBarRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt forgets the pattern when a test function ends, so it is set here, before each run, and
    // not once in initTestCase.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void cutoffFromTheReferenceCode_data();
    void cutoffFromTheReferenceCode();
    void barButtons_data();
    void barButtons();
    void performNowOnlyForAnUnscheduledVisitWithTheGrant();
};

void tst_VisitBarRules::cutoffFromTheReferenceCode_data()
{
    // A variant column lets an invalid value mean that the unit has no reference code at all,
    // which a string column could not tell from a blank code.
    QTest::addColumn<QVariant>("abbreviation");
    QTest::addColumn<int>("days");
    QTest::addColumn<QDate>("planned");
    QTest::addColumn<bool>("allowed");
    const QVariant noRow;
    QTest::newRow("no row, tomorrow") << noRow << 0 << today.addDays(1) << false;
    QTest::newRow("no row, today") << noRow << 0 << today << true;
    QTest::newRow("one day, tomorrow") << QVariant(u"1"_s) << 1 << today.addDays(1) << true;
    // The fraction is dropped, not rounded: 2.7 gives 2 days, so 12 March is allowed and, in the
    // next row, 13 March is refused.
    QTest::newRow("2.7 counts as 2") << QVariant(u"2.7"_s) << 2 << today.addDays(2) << true;
    QTest::newRow("2.7 is not 3") << QVariant(u"2.7"_s) << 2 << today.addDays(3) << false;
    QTest::newRow("no number") << QVariant(u"two"_s) << 0 << today.addDays(1) << false;
    QTest::newRow("empty text") << QVariant(u""_s) << 0 << today << true;
    // A count of -1 moves the last allowed date back to 9 March, so a visit planned for today is
    // still refused.
    QTest::newRow("negative needs the past") << QVariant(u"-1"_s) << -1 << today << false;
    QTest::newRow("negative, yesterday") << QVariant(u"-1"_s) << -1 << today.addDays(-1) << true;
    // The text is a valid number but far outside the range of an int; it has to count as 0 days
    // and leave tomorrow refused.
    QTest::newRow("absurd number") << QVariant(u"1e300"_s) << 0 << today.addDays(1) << false;
}

void tst_VisitBarRules::cutoffFromTheReferenceCode()
{
    QFETCH(QVariant, abbreviation);
    QFETCH(int, days);
    QFETCH(QDate, planned);
    QFETCH(bool, allowed);
    const LocalZone zone("America/New_York");
    CalendarDatabase fixture;
    if (abbreviation.isValid())
        fixture.builder().addReferenceCode(
            u"PERFORM FUTURE AUDIT"_s, u"FOOD"_s, u"Food"_s, {{u"RV_ABBREVIATION"_s, abbreviation}});
    // Another unit's row and another domain's row for the unit never count.
    fixture.builder().addReferenceCode(
        u"PERFORM FUTURE AUDIT"_s, u"SAN"_s, u"San"_s, {{u"RV_ABBREVIATION"_s, u"9"_s}});
    // Each decoy would allow 9 days, so a lookup that ignored the unit or the domain would turn
    // refused rows, such as tomorrow without a code, into allowed ones.
    fixture.builder().addReferenceCode(
        u"OTHER DOMAIN"_s, u"FOOD"_s, u"Other"_s, {{u"RV_ABBREVIATION"_s, u"9"_s}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));

    QCOMPARE(BUPerformCutoffUtil::allowedDaysEarly(fixture.db(), u"FOOD"_s), days);
    QCOMPARE(BUPerformCutoffUtil::checkBURule(
                 fixture.db(), u"FOOD"_s, CalendarDatabase::local(planned, QTime(0, 0)), now()),
        allowed);
    // The unit is matched by exact case, so "food" finds no code and falls back to 0 days. The row
    // with one day shows the difference: tomorrow is allowed for FOOD and refused here.
    QCOMPARE(BUPerformCutoffUtil::checkBURule(
                 fixture.db(), u"food"_s, CalendarDatabase::local(planned, QTime(0, 0)), now()),
        planned <= today);
}

void tst_VisitBarRules::barButtons_data()
{
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<bool>("perform");
    QTest::addColumn<bool>("schedule");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<bool>("jobAttachments");
    const QVariant none;
    QTest::newRow("created today") << QVariantMap{} << true << true << false << true;
    QTest::newRow("tomorrow 08:00, no row for the unit")
        << QVariantMap{{u"SCHDL_START_DATETIME"_s, CalendarDatabase::local(today.addDays(1), QTime(8, 0))}}
        << false << true << false << true;
    // The only unit with a code in this test is EARLY, with 1 day, so 11 March is within reach.
    // The row before has the same start in FOOD, which has none, and loses Perform.
    QTest::newRow("tomorrow in a unit allowing one day") << QVariantMap{{u"BU_CODE"_s, u"EARLY"_s},
        {u"SCHDL_START_DATETIME"_s, CalendarDatabase::local(today.addDays(1), QTime(8, 0))}}
                                                         << true << true << false << true;
    // The start is more than eight hours after the current time, yet Perform stays enabled because
    // both fall on 10 March.
    QTest::newRow("today 23:30 counts by the day")
        << QVariantMap{{u"SCHDL_START_DATETIME"_s, CalendarDatabase::local(today, QTime(23, 30))}} << true
        << true << false << true;
    // The status must match CREATED exactly, case included; otherwise Perform and Schedule both
    // go. The job attachments depend on the job number and stay.
    QTest::newRow("status in another case")
        << QVariantMap{{u"AUDIT_STATUS"_s, u"Created"_s}} << false << false << false << true;
    QTest::newRow("no status") << QVariantMap{{u"AUDIT_STATUS"_s, none}} << false << false << false << true;
    QTest::newRow("in progress") << QVariantMap{{u"AUDIT_STATUS"_s, u"IN PROGRESS"_s}} << false << false
                                 << false << true;
    // Without a start Perform has no date to check and is disabled, while Schedule stays enabled
    // so that the visit can be given one.
    QTest::newRow("no start") << QVariantMap{{u"SCHDL_START_DATETIME"_s, none}} << false << true << false
                              << true;
    QTest::newRow("locked flag empty, HMZ")
        << QVariantMap{{u"BU_CODE"_s, u"HMZ"_s}, {u"FLG_LOCKED"_s, u""_s}} << true << false << false << true;
    QTest::newRow("HMZ unlocked") << QVariantMap{{u"BU_CODE"_s, u"HMZ"_s}} << true << true << true << true;
    // Lock shows for HMZ and DIVO but not for the default FOOD, and the next row shows that the
    // unit's code is compared with its case.
    QTest::newRow("DIVO unlocked") << QVariantMap{{u"BU_CODE"_s, u"DIVO"_s}} << true << true << true << true;
    QTest::newRow("divo in lower case")
        << QVariantMap{{u"BU_CODE"_s, u"divo"_s}} << true << true << false << true;
    // A locked visit loses both Schedule and Lock; Perform does not look at the flag.
    QTest::newRow("DIVO locked") << QVariantMap{{u"BU_CODE"_s, u"DIVO"_s}, {u"FLG_LOCKED"_s, u"Y"_s}} << true
                                 << false << false << true;
    // The flag has to be exactly an upper-case N for Schedule to stay enabled. Perform is not
    // affected by it.
    QTest::newRow("lower-case n flag")
        << QVariantMap{{u"AUTOMATIC_TIMES_FLG"_s, u"n"_s}} << true << false << false << true;
    QTest::newRow("attempted visit") << QVariantMap{{u"AUTO_START_FLG"_s, u"Y"_s}} << true << false << false
                                     << true;
    // A null flag is not taken as N, so it disables Schedule just as Y does in the row above.
    QTest::newRow("missing flag") << QVariantMap{{u"AUTO_START_FLG"_s, none}} << true << false << false
                                  << true;
    QTest::newRow("no job number") << QVariantMap{{u"KQ_JOB_NO"_s, u""_s}} << true << true << false << false;
}

void tst_VisitBarRules::barButtons()
{
    QFETCH(QVariantMap, changes);
    QFETCH(bool, perform);
    QFETCH(bool, schedule);
    QFETCH(bool, lock);
    QFETCH(bool, jobAttachments);
    const LocalZone zone("America/New_York");
    CalendarDatabase fixture;
    fixture.builder().addReferenceCode(
        u"PERFORM FUTURE AUDIT"_s, u"EARLY"_s, u"Early"_s, {{u"RV_ABBREVIATION"_s, u"1"_s}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));

    // The false is the Perform Now grant. Without it no row may report Perform Now, not even the
    // one without a start.
    const VisitBarState state = VisitBarRules::decide(fixture.db(), master(changes), false, now());
    QCOMPARE(state.hasPerformNow, false);
    QCOMPARE(state.performEnabled, perform);
    QCOMPARE(state.scheduleEnabled, schedule);
    QCOMPARE(state.lockVisible, lock);
    QCOMPARE(state.jobAttachmentsVisible, jobAttachments);
}

void tst_VisitBarRules::performNowOnlyForAnUnscheduledVisitWithTheGrant()
{
    const QVariantMap unscheduled = master({{u"SCHDL_START_DATETIME"_s, QVariant()}});
    // The two calls differ only in the grant, so neither a missing start nor the grant is enough
    // by itself.
    QVERIFY(VisitBarRules::needsPerformNow(unscheduled, true));
    QVERIFY(!VisitBarRules::needsPerformNow(unscheduled, false));
    // A start in the past keeps Perform under its own rule.
    QVERIFY(!VisitBarRules::needsPerformNow(
        master({{u"SCHDL_START_DATETIME"_s, CalendarDatabase::local(today.addDays(-3), QTime(9, 0))}}),
        true));

    const LocalZone zone("America/New_York");
    CalendarDatabase fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    // Whatever the status, Perform Now stays; Perform is not there to enable.
    const VisitBarState state = VisitBarRules::decide(fixture.db(),
        master({{u"SCHDL_START_DATETIME"_s, QVariant()}, {u"AUDIT_STATUS"_s, u"DONE"_s}}), true, now());
    QVERIFY(state.hasPerformNow);
    // With Perform Now in the bar, Perform is reported as disabled. Schedule is off too, because
    // the status DONE is not CREATED.
    QVERIFY(!state.performEnabled);
    QVERIFY(!state.scheduleEnabled);
}

} // namespace qtx::test

// Nothing here creates a widget, so a core application without a display is enough.
QTEST_GUILESS_MAIN(qtx::test::tst_VisitBarRules)
#include "tst_VisitBarRules.moc"
