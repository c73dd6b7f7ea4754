/*
 * Checks two calculations of SchedulingUtil: the length of a visit, summed from its audits in the
 * database, and a date moved by a number of minutes. The first needs an opened fixture, the second
 * only a time zone.
 */
#include "calendar/CalendarDatabase.h"
#include "calendar/SchedulingUtil.h"
#include "support/LocalZone.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

class tst_SchedulingUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void visitDuration_data();
    void visitDuration();
    void newDateCountsElapsedMinutes();
};

// Only audits in HRS add to the sum: 3 hours and 1 day give 180, and 1.5 and 2 hours give 210. A
// sum of zero falls back to 120.
void tst_SchedulingUtil::visitDuration_data()
{
    QTest::addColumn<QVariantList>("units"); // unit, number, unit, number ... of the visit's audits
    QTest::addColumn<double>("minutes");
    QTest::newRow("hours and days") << QVariantList{u"HRS"_s, 3, u"DAYS"_s, 1} << 180.0;
    QTest::newRow("two audits in hours") << QVariantList{u"HRS"_s, 1.5, u"HRS"_s, 2} << 210.0;
    // The unit is matched exactly. Were "hrs" accepted, the result would be 180, not the fallback.
    QTest::newRow("lower-case unit") << QVariantList{u"hrs"_s, 3} << 120.0;
    QTest::newRow("unit H") << QVariantList{u"H"_s, 3} << 120.0;
    QTest::newRow("no number") << QVariantList{u"HRS"_s, QVariant()} << 120.0;
    QTest::newRow("zero hours") << QVariantList{u"HRS"_s, 0} << 120.0;
    QTest::newRow("no audits") << QVariantList{} << 120.0;
}

void tst_SchedulingUtil::visitDuration()
{
    QFETCH(QVariantList, units);
    QFETCH(double, minutes);
    CalendarDatabase fixture;
    // The fixture's own audit would otherwise add to the sum.
    fixture.builder().execute(u"DELETE FROM nv_audits"_s);
    // Takes the list in pairs, so the audits are named B0, B2 and so on.
    for (qsizetype i = 0; i + 1 < units.size(); i += 2)
        fixture.addAudit(u"B%1"_s.arg(i), QString(CalendarDatabase::VISIT),
            {{u"DURATION_UNIT"_s, units.at(i)}, {u"DURATION_NBR"_s, units.at(i + 1)}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    QCOMPARE(
        SchedulingUtil::getVisitDurationInMinutes(fixture.db(), QString(CalendarDatabase::VISIT)), minutes);
}

void tst_SchedulingUtil::newDateCountsElapsedMinutes()
{
    const LocalZone zone("Europe/Berlin");
    // Half an hour before clocks in Berlin jump from 02:00 to 03:00. Two elapsed hours therefore
    // end at 04:30, not 03:30.
    const QDateTime beforeChange(QDate(2026, 3, 29), QTime(1, 30));
    QCOMPARE(SchedulingUtil::getNewDateByMinutes(beforeChange, 120).time(), QTime(4, 30));
    // Fractions of a minute count: 0.5 moves the date by 30 seconds.
    QCOMPARE(SchedulingUtil::getNewDateByMinutes(beforeChange, 0.5), beforeChange.addSecs(30));
    QVERIFY(!SchedulingUtil::getNewDateByMinutes(QDateTime(), 120).isValid());
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_SchedulingUtil)
#include "tst_SchedulingUtil.moc"
