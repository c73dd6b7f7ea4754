/*
 * Checks a minute stepper that works in steps of five and leaves out blocked minutes, which are
 * kept per hour. Exclusions come from two sources: blackout entries, which change with the day,
 * and a daily window, which outlasts clearing them. Some tests feed the stepper directly; the
 * blocked-day test first lets TimeBlackouts split a time span into whole hours and single minutes
 * and passes these to both steppers. Results are read back as the list of excluded minutes of one
 * hour.
 */
#include "controls/HourSteps.h"
#include "controls/MinuteSteps.h"
#include "controls/TimeBlackouts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Asks about each step of the hour in ascending order, so the result can be compared directly with
// a list from range().
QList<int> excludedMinutes(const MinuteSteps &steps, int hour)
{
    QList<int> out;
    for (int m = 0; m <= MinuteSteps::MAXIMUM; m += MinuteSteps::STEP) {
        if (steps.isExcluded(hour, m))
            out.append(m);
    }
    return out;
}

// Both ends are included: range(30, 55) gives 30, 35, 40, 45, 50, 55.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int m = from; m <= to; m += 5)
        out.append(m);
    return out;
}

// The steppers as the time picker feeds them for one day.
void apply(const DayExclusions &day, HourSteps &hours, MinuteSteps &minutes)
{
    for (const HourExclusion &h : day.hours)
        hours.addBlackoutEntry(h.firstHour, h.endHour);
    for (const MinuteExclusion &m : day.minutes)
        minutes.addBlackoutTimeEntry(m.hour, m.from, m.to);
}

} // namespace

class tst_MinuteSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void rangeExclusion_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("fromIncluded");
        QTest::addColumn<bool>("toIncluded");
        QTest::addColumn<QList<int>>("excluded");
        QTest::newRow("defaults: from down, to up, to left out")
            << 30 << 60 << true << false << range(30, 55);
        // 12 is raised to 15, which is itself left out, so 0, 5 and 10 are excluded.
        QTest::newRow("to brought up to the step") << 0 << 12 << true << false << range(0, 10);
        // 22 is lowered to 20, so the step in which the blocked time begins is excluded too.
        QTest::newRow("from brought down to the step") << 22 << 40 << true << false << range(20, 35);
        QTest::newRow("from left out") << 20 << 40 << false << false << range(25, 35);
        QTest::newRow("to included") << 20 << 40 << true << true << range(20, 40);
        // With the end left out, 0 to 0 covers no step. A blocked time that ends on the full hour
        // therefore leaves that hour alone.
        QTest::newRow("end at the full hour excludes nothing") << 0 << 0 << true << false << QList<int>{};
    }
    void rangeExclusion()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, fromIncluded);
        QFETCH(bool, toIncluded);
        QFETCH(QList<int>, excluded);
        MinuteSteps steps;
        steps.addBlackoutTimeEntry(9, from, to, fromIncluded, toIncluded);
        QCOMPARE(excludedMinutes(steps, 9), excluded);
        // Entries belong to one hour; the neighbouring hour must stay untouched.
        QVERIFY(excludedMinutes(steps, 10).isEmpty());
    }

    void blockedTimesOfADay()
    {
        // 12:30-15:15: hours 13 and 14, 12:30-12:55 and 15:00-15:10; 12:25 and 15:15 stay free.
        const QDate day(2026, 3, 4);
        HourSteps hours;
        MinuteSteps minutes;
        apply(TimeBlackouts::forDate(day, {{day, 12, 30, 15, 15}}, {}), hours, minutes);
        QVERIFY(!hours.isBlocked(12));
        QVERIFY(hours.isBlocked(13));
        QVERIFY(hours.isBlocked(14));
        QVERIFY(!hours.isBlocked(15));
        QCOMPARE(excludedMinutes(minutes, 12), range(30, 55));
        QCOMPARE(excludedMinutes(minutes, 15), range(0, 10));

        // 10:20-10:40: no whole hour, yet every minute of hour 10.
        HourSteps hours2;
        MinuteSteps minutes2;
        apply(TimeBlackouts::forDate(day, {{day, 10, 20, 10, 40}}, {}), hours2, minutes2);
        // The hour stepper still offers 10 even though no minute in it is free, so the two
        // steppers have to be read together.
        QVERIFY(!hours2.isBlocked(10));
        QCOMPARE(excludedMinutes(minutes2, 10), range(0, 55));

        // 10:00-12:00 leaves 12:00 free.
        HourSteps hours3;
        MinuteSteps minutes3;
        apply(TimeBlackouts::forDate(day, {{day, 10, 0, 12, 0}}, {}), hours3, minutes3);
        QVERIFY(hours3.isBlocked(10) && hours3.isBlocked(11) && !hours3.isBlocked(12));
        QVERIFY(excludedMinutes(minutes3, 12).isEmpty());
    }

    void dailyWindow_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QList<int>>("startHourExcluded");
        QTest::addColumn<QList<int>>("endHourExcluded");
        // An end on the full hour still leaves 17:00, 17:05 and 17:10 free; exclusion starts at
        // 15.
        QTest::newRow("08:30-17:00") << QTime(8, 30) << QTime(17, 0) << range(0, 25) << range(15, 55);
        QTest::newRow("08:00-23:00 keeps 23:00-23:10")
            << QTime(8, 0) << QTime(23, 0) << QList<int>{} << range(15, 55);
        QTest::newRow("07:32-16:41 rounds outwards")
            << QTime(7, 32) << QTime(16, 41) << range(0, 25) << range(45, 55);
    }
    void dailyWindow()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QList<int>, startHourExcluded);
        QFETCH(QList<int>, endHourExcluded);
        MinuteSteps steps;
        // A start on the full hour excludes nothing before it, so no minimum is set.
        if (start.minute() > 0)
            steps.setRangeMinimum(start.minute(), start.hour());
        // The end minute is converted first, because the stepper's maximum is itself excluded: in
        // steps() below a maximum of 50 leaves 45 as the highest free minute.
        steps.setRangeMaximum(TimeBlackouts::windowEndMinute(end.minute()), end.hour());
        QCOMPARE(excludedMinutes(steps, start.hour()), startHourExcluded);
        QCOMPARE(excludedMinutes(steps, end.hour()), endHourExcluded);
        // A new day's blackouts leave the window alone.
        steps.clearBlackouts();
        QCOMPARE(excludedMinutes(steps, end.hour()), endHourExcluded);
    }

    void steps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("expected");
        // Hour 9 has 20-35 blocked and the window excludes 50-55.
        QTest::newRow("up over the blocked minutes") << 15 << true << 40;
        // 50 and 55 lie outside the window, so the search runs past them to 0, which is free.
        QTest::newRow("up past the last free wraps to 0") << 45 << true << 0;
        QTest::newRow("down over the blocked minutes") << 40 << false << 15;
        // Going down from 0 wraps to 55, passes 55 and 50 and stops at 45.
        QTest::newRow("down from 0 goes to the highest free") << 0 << false << 45;
    }
    void steps()
    {
        QFETCH(int, from);
        QFETCH(bool, up);
        QFETCH(int, expected);
        MinuteSteps steps;
        // Blocks 20, 25, 30 and 35, as the end 40 is left out. Together with the maximum below, 0
        // to 15, 40 and 45 stay free.
        steps.addBlackoutTimeEntry(9, 20, 40);
        steps.setRangeMaximum(50, 9);
        steps.setValue(from);
        // The hour is passed with each step because the stepper holds minutes and not the hour
        // they belong to.
        up ? steps.stepUp(9) : steps.stepDown(9);
        QCOMPARE(steps.value(), expected);
    }

    void plainStepsWithoutExclusions()
    {
        MinuteSteps steps;
        steps.setValue(55);
        steps.stepUp(3);
        QCOMPARE(steps.value(), 0);
        steps.stepDown(3);
        QCOMPARE(steps.value(), 55);
        steps.stepDown(3);
        QCOMPARE(steps.value(), 50);
    }

    void hourChangeMovesOffAnExcludedMinute()
    {
        MinuteSteps steps;
        steps.addBlackoutTimeEntry(12, 0, 20);
        steps.setValue(10);
        // Hour 11 has no entries, so 10 stays. In hour 12 the steps 0 to 15 are blocked, and the
        // value moves up to the first free one, 20.
        steps.recheck(11);
        QCOMPARE(steps.value(), 10);
        steps.recheck(12);
        QCOMPARE(steps.value(), 20);
    }

    void display()
    {
        QCOMPARE(MinuteSteps::display(5), u"05"_s);
        QCOMPARE(MinuteSteps::display(45), u"45"_s);
        // Values are clamped before they are shown: 75 becomes 60 and -5 becomes 0, written with
        // two digits.
        QCOMPARE(MinuteSteps::display(75), u"60"_s);
        QCOMPARE(MinuteSteps::display(-5), u"00"_s);
        MinuteSteps steps;
        // The setter clamps in the same way, so 99 is stored as 60.
        steps.setValue(99);
        QCOMPARE(steps.value(), 60);
    }
};

QTEST_GUILESS_MAIN(tst_MinuteSteps)
#include "tst_MinuteSteps.moc"
