/*
 * Checks how blocked times turn into what an hour and a minute selector must leave out on one
 * date. TimeBlackouts::forDate() picks the dated and the weekly entries that apply to the date and
 * splits each into whole blocked hours and minute ranges for its first and last hour.
 */
#include "controls/TimeBlackouts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

Q_DECLARE_METATYPE(QList<HourExclusion>)
Q_DECLARE_METATYPE(QList<MinuteExclusion>)

class tst_TimeBlackouts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test drops these patterns when a test function ends, so they are set again each time.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void exclusionsOfOneBlockedTime_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QList<HourExclusion>>("hours");
        QTest::addColumn<QList<MinuteExclusion>>("minutes");
        // Ranges leave out their end: {13, 15} means hours 13 and 14. Hour 12 is blocked from
        // minute 30 to 60, and hour 15 from 0 up to 15, so 15:15 itself is free.
        QTest::newRow("12:30-15:15 blocks 13 and 14")
            << QTime(12, 30) << QTime(15, 15) << QList<HourExclusion>{{13, 15}}
            << QList<MinuteExclusion>{{12, 30, 60}, {15, 0, 15}};
        // A start on the full hour counts as a whole hour. The end gives {12, 0, 0}, a range with
        // no minutes, so 12:00 stays free.
        QTest::newRow("10:00-12:00 blocks 10 and 11")
            << QTime(10, 0) << QTime(12, 0) << QList<HourExclusion>{{10, 12}}
            << QList<MinuteExclusion>{{10, 0, 60}, {12, 0, 0}};
        QTest::newRow("10:20-10:40 blocks no whole hour")
            << QTime(10, 20) << QTime(10, 40) << QList<HourExclusion>{}
            << QList<MinuteExclusion>{{10, 20, 60}, {10, 0, 40}};
        // The first full hour after 10:20 is 11, which is also where the block ends, so no whole
        // hour lies between.
        QTest::newRow("10:20-11:00 blocks no whole hour either") << QTime(10,
            20) << QTime(11, 0) << QList<HourExclusion>{} << QList<MinuteExclusion>{{10, 20, 60}, {11, 0, 0}};
    }
    void exclusionsOfOneBlockedTime()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QList<HourExclusion>, hours);
        QFETCH(QList<MinuteExclusion>, minutes);
        const QDate day(2026, 3, 4);
        const DayExclusions out = TimeBlackouts::forDate(
            day, {{day, start.hour(), start.minute(), end.hour(), end.minute()}}, {});
        QCOMPARE(out.hours, hours);
        QCOMPARE(out.minutes, minutes);
    }

    // Entries of other days and other weekdays stay out; the day's own entries
    // come before those of its weekday.
    void onlyTheDaysEntriesApply()
    {
        const QDate wednesday(2026, 3, 4);
        const QList<DateTimeBlackout> dates{
            {wednesday.addDays(1), 9, 0, 10, 0},
            {wednesday, 14, 0, 16, 0},
        };
        // Weekdays count from 0 for Sunday, whereas QDate::dayOfWeek() returns 7 for it; the
        // Sunday check below covers that difference.
        const QList<WeekdayTimeBlackout> weekdays{
            {2, 7, 0, 9, 0}, // Tuesday
            {3, 18, 0, 20, 0}, // Wednesday
        };
        const DayExclusions out = TimeBlackouts::forDate(wednesday, dates, weekdays);
        QCOMPARE(out.hours, (QList<HourExclusion>{{14, 16}, {18, 20}}));
        // Two entries apply and each adds a range for its start and its end: {14, 0, 60}, {16, 0,
        // 0}, {18, 0, 60} and {20, 0, 0}.
        QCOMPARE(out.minutes.size(), 4);
        QCOMPARE(out.minutes.first(), (MinuteExclusion{14, 0, 60}));

        // An invalid date matches no entry, whatever the lists hold.
        QVERIFY(TimeBlackouts::forDate(QDate(), dates, weekdays).minutes.isEmpty());
        const QDate sunday(2026, 3, 8);
        QCOMPARE(TimeBlackouts::forDate(sunday, {}, {{0, 6, 0, 8, 0}}).hours, (QList<HourExclusion>{{6, 8}}));
    }

    void windowEndKeepsFirstQuarterOfFullHour()
    {
        // The result is the first minute shut out in the window's last hour. A window ending at
        // 17:00 thus still admits 17:10 but not 17:15.
        QCOMPARE(TimeBlackouts::windowEndMinute(0), 15);
        QCOMPARE(TimeBlackouts::windowEndMinute(40), 40);
    }
};

// Only date arithmetic is tested, so no GUI application is started.
QTEST_GUILESS_MAIN(tst_TimeBlackouts)
#include "tst_TimeBlackouts.moc"
