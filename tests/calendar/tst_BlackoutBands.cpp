/*
 * Checks how blocked time ranges become the bands drawn on a day's calendar column. Ranges go in
 * as start and end moments, and bands come out as a top and a height in pixels, joined where they
 * overlap and cut to the visible hours. The whole test object lives in Berlin time, so days on
 * which the clocks change can be tried as well.
 */
#include "calendar/BlackoutBands.h"
#include "platform/core/WallClock.h"
#include "support/LocalZone.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
const QDate day(2026, 3, 10);

CalendarRange range(int fromHour, int fromMinute, int toHour, int toMinute, QDate on = day)
{
    return {WallClock::at(on, QTime(fromHour, fromMinute)), WallClock::at(on, QTime(toHour, toMinute))};
}

using Bands = QList<BlackoutBands::Band>;
} // namespace

// The zone is a member, so it is in force while the data functions build their ranges as well as
// while the tests run.
class tst_BlackoutBands : public QObject
{
    Q_OBJECT

    const LocalZone m_zone{"Europe/Berlin"};

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void bands_data();
    void bands();
};

void tst_BlackoutBands::bands_data()
{
    QTest::addColumn<CalendarRanges>("ranges");
    QTest::addColumn<Bands>("bands"); // calendar from 08:00 to 18:00, 40 pixels an hour
    // The first number is the distance from 08:00, the second the length: 09:00 to 10:30 starts
    // one hour down, at 40, and is 1.5 hours or 60 pixels high.
    QTest::newRow("one range") << CalendarRanges{range(9, 0, 10, 30)} << Bands{{40, 60}};
    // 12:00-14:00 and 13:00-15:00 join to three hours, {160, 120}. The bands come out from top to
    // bottom although the ranges were given out of order.
    QTest::newRow("overlaps are one band") << CalendarRanges{range(12, 0, 14, 0), range(9, 0, 10, 0),
        range(13, 0, 15, 0)} << Bands{{40, 40}, {160, 120}};
    QTest::newRow("a range inside another")
        << CalendarRanges{range(9, 0, 17, 0), range(10, 0, 11, 0)} << Bands{{40, 320}};
    QTest::newRow("before the visible hours") << CalendarRanges{range(5, 0, 7, 30)} << Bands{};
    // Ten visible hours of 40 pixels give the full height of 400.
    QTest::newRow("clipped at both ends") << CalendarRanges{range(6, 0, 20, 0)} << Bands{{0, 400}};
    QTest::newRow("empty range") << CalendarRanges{range(9, 0, 9, 0)} << Bands{};
    // The days the clocks change are drawn by their clock readings.
    QTest::newRow("the whole 23-hour day") << CalendarRanges{{WallClock::at(QDate(2026, 3, 29), QTime(0, 0)),
        WallClock::at(QDate(2026, 3, 29), QTime(23, 59, 59))}}
                                           << Bands{{0, 400}};
    // On this day 09:00 is only eight hours after midnight. Measured by elapsed time the band
    // would start at 0 instead of 40.
    QTest::newRow("after the spring change")
        << CalendarRanges{range(9, 0, 10, 0, QDate(2026, 3, 29))} << Bands{{40, 40}};
    QTest::newRow("after the autumn change")
        << CalendarRanges{range(9, 0, 10, 0, QDate(2026, 10, 25))} << Bands{{40, 40}};
}

void tst_BlackoutBands::bands()
{
    QFETCH(CalendarRanges, ranges);
    QFETCH(Bands, bands);
    QCOMPARE(BlackoutBands::bands(ranges, 8, 18, 40), bands);
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_BlackoutBands)
#include "tst_BlackoutBands.moc"
