/*
 * Loads SchedulerScreenData for visit V1 and checks what it offers a screen: texts, save bounds,
 * the picker's initial date and length, and the outcome of a save. Descriptive values come from
 * the first audit, while the bounds narrow over both audits of the visit. load() has to run before
 * the values are read or a save is tried. A save writes nothing itself: it returns either a
 * message or a transaction, which the test then runs.
 */
#include "calendar/BlackoutProcessor.h"
#include "calendar/CalendarDatabase.h"
#include "calendar/SchedulerScreenData.h"
#include "calendar/VisitReschedule.h"
#include "platform/i18n/ResourceManager.h"
#include "support/LocalZone.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// A Tuesday, and the day of the fixture's visit, which starts at 09:00.
const QDate day(2026, 3, 10);

// Seconds can be given because one save row depends on their being cut off.
QDateTime at(QDate date, int hour, int minute = 0, int second = 0)
{
    return CalendarDatabase::local(date, QTime(hour, minute, second));
}
} // namespace

// The zone is a member, not a local of each test, because save_data() builds local times before
// save() runs and both need the same zone.
class tst_SchedulerScreenData : public QObject
{
    Q_OBJECT

    const LocalZone m_zone{"Europe/Berlin"};

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void rowsComeFromTheFirstAuditBoundsFromAll();
    void pickerDuration_data();
    void pickerDuration();
    void save_data();
    void save();
};

// The two audits differ in type and dates, so a value taken from the wrong one shows up. The lower
// bound is the later of 10 and 11 March 08:00, the upper bound the earlier of 20 and 15 March.
void tst_SchedulerScreenData::rowsComeFromTheFirstAuditBoundsFromAll()
{
    CalendarDatabase fixture;
    fixture.setAudit(u"A1"_s,
        {{u"DURATION_NBR"_s, 7.5}, {u"DONT_SCHDL_BEFORE_DATE"_s, at(day, 8)},
            {u"DEADLINE_DATE"_s, CalendarDatabase::storedDate(day.addDays(10))}});
    fixture.addAudit(u"A2"_s, u"V1"_s,
        {{u"AUDIT_TYPE"_s, u"SAN"_s}, {u"DONT_SCHDL_BEFORE_DATE"_s, at(day.addDays(1), 8)},
            {u"DEADLINE_DATE"_s, CalendarDatabase::storedDate(day.addDays(5))}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    SchedulerScreenData data(fixture.db(), u"V1"_s);
    data.load();
    QCOMPARE(data.customerName(), u"Grocery Holdings"_s);
    QCOMPARE(data.auditType(), u"FOOD"_s);
    QCOMPARE(data.auditDuration(), u"7.5"_s);
    QCOMPARE(data.auditSchBeforeTxt(), u"Tue Mar 10 08:00:00 GMT+0100 2026"_s);
    // Both dates lie before the clock change of 29 March, hence the same +0100 offset in both
    // texts.
    QCOMPARE(data.auditDeadLineTxt(), u"Fri Mar 20 00:00:00 GMT+0100 2026"_s);
    QCOMPARE(data.saveLowerBound(), at(day.addDays(1), 8));
    // The deadline stays at midnight here and is not stretched to 23:59.
    QCOMPARE(data.saveUpperBound(), at(day.addDays(5), 0));
    // The initial date is the visit's own start, even though it lies a day before the lower bound.
    QCOMPARE(data.popOverInitialDate(), at(day, 9));
}

// Days count as 24 hours, so 2 gives 48. A missing number gives 0, while a missing audit gives 1
// hour.
void tst_SchedulerScreenData::pickerDuration_data()
{
    QTest::addColumn<QVariantList>("audit"); // unit and number of the first audit; empty for none
    QTest::addColumn<double>("hours");
    QTest::newRow("two days") << QVariantList{u"DAYS"_s, 2} << 48.0;
    QTest::newRow("hours") << QVariantList{u"HRS"_s, 3.5} << 3.5;
    QTest::newRow("no number") << QVariantList{u"HRS"_s, QVariant()} << 0.0;
    QTest::newRow("no audit") << QVariantList{} << 1.0;
}

void tst_SchedulerScreenData::pickerDuration()
{
    QFETCH(QVariantList, audit);
    QFETCH(double, hours);
    CalendarDatabase fixture;
    // An empty list means a visit without audits, so the fixture's own audit has to go.
    if (audit.isEmpty())
        fixture.builder().execute(u"DELETE FROM nv_audits"_s);
    else
        fixture.setAudit(u"A1"_s, {{u"DURATION_UNIT"_s, audit.at(0)}, {u"DURATION_NBR"_s, audit.at(1)}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    SchedulerScreenData data(fixture.db(), u"V1"_s);
    data.load();
    QCOMPARE(data.pickerDuration(), hours);
    if (audit.isEmpty())
        QCOMPARE(data.customerName(), QString());
}

// An empty message marks a save that must be accepted.
void tst_SchedulerScreenData::save_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("message");
    const QDate deadline = day.addDays(5);
    QTest::newRow("no start") << QDateTime() << at(day, 10) << u"Please choose a start and an end."_s;
    QTest::newRow("end at the start")
        << at(day, 10) << at(day, 10) << u"The end must come after the start."_s;
    // The seconds are dropped before the check, so 00:00:40 counts as 00:00 and just meets the
    // limit. One minute later, in the next row, is refused.
    QTest::newRow("at the deadline's midnight") << at(deadline, 0, 0, 40) << at(deadline, 2) << QString();
    QTest::newRow("a minute into the deadline day") << at(
        deadline, 0, 1) << at(deadline, 2) << u"This visit cannot be scheduled after 03/15/2026 00:00."_s;
    // Only the advance days are broken: this screen does not apply them.
    QTest::newRow("tomorrow, against two days' notice")
        << at(QDate(2026, 3, 3), 10) << at(QDate(2026, 3, 3), 11) << QString();
}

void tst_SchedulerScreenData::save()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, message);
    CalendarDatabase fixture;
    // The two days' notice reaches the audit over two links: its FAGR_SEQ 70 names the facility
    // row, whose AGR_SEQ 7 names the agreement.
    fixture.builder().insert(u"nv_agreements"_s,
        {{u"SEQ"_s, 7}, {u"AUDIT_TYPE"_s, u"FOOD"_s}, {u"MANDATORY_ADVANCE_SCHEDULE"_s, 2}});
    fixture.builder().insert(u"nv_fac_agreements"_s, {{u"SEQ"_s, 70}, {u"AGR_SEQ"_s, 7}});
    fixture.setAudit(
        u"A1"_s, {{u"FAGR_SEQ"_s, 70}, {u"DEADLINE_DATE"_s, CalendarDatabase::storedDate(day.addDays(5))}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    SchedulerScreenData data(fixture.db(), u"V1"_s);
    data.load();
    BlackoutProcessor rules(fixture.db(), fixture.clock(), ResourceManager::instance());
    VisitReschedule reschedule(fixture.db(), fixture.clock(), u"jdoe"_s);
    const SchedulerScreenData::SaveCheck check
        = data.save(rules, reschedule, ResourceManager::instance(), start, end);
    QCOMPARE(check.message, message);
    // Exactly one of the two results is given: a transaction without a message, or a message
    // without a transaction.
    QCOMPARE(check.transaction.has_value(), message.isEmpty());
    if (check.transaction) {
        QCOMPARE(check.start.time().second(), 0);
        QVERIFY2(fixture.run(*check.transaction), qPrintable(fixture.errorText()));
        QCOMPARE(fixture.value(u"SELECT SCHDL_START_DATETIME FROM nv_visits"_s).toDateTime(), check.start);
    }
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_SchedulerScreenData)
#include "tst_SchedulerScreenData.moc"
