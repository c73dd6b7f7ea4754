/*
 * Turns a day's blocked ranges into rectangles for a day cell: bands has merged sort and join
 * them, reads both ends as clock hours, clips these to the visible hours and scales them. It keeps
 * no state.
 */
#include "calendar/BlackoutBands.h"

#include <algorithm>

namespace qtx {

namespace {
// Hours since the start of the ranges' day by the clock reading, so a day of
// 23 or 25 hours fills the same 24 rows the calendar draws.
double clockHours(const QDateTime &time, QDate day)
{
    const QDateTime local = time.toLocalTime();
    // An end at the next midnight reads 0:00 but must count as 24, or its band would vanish.
    if (local.date() > day)
        return 24;
    if (local.date() < day)
        return 0;
    return local.time().msecsSinceStartOfDay() / 3600000.0;
}
} // namespace

CalendarRanges BlackoutBands::merged(CalendarRanges ranges)
{
    // The loop compares with the last joined range alone, which works only in start order.
    std::sort(ranges.begin(), ranges.end(),
        [](const CalendarRange &a, const CalendarRange &b) { return a.start < b.start; });
    CalendarRanges out;
    for (const CalendarRange &range : std::as_const(ranges)) {
        if (!range.start.isValid() || !range.end.isValid())
            continue;
        // Touching ranges join too: 8-10 and 10-12 become 8-12.
        if (!out.isEmpty() && range.start <= out.last().end) {
            out.last().end = std::max(out.last().end, range.end);
            continue;
        }
        out.append(range);
    }
    return out;
}

QList<BlackoutBands::Band> BlackoutBands::bands(
    const CalendarRanges &ranges, int startHour, int endHour, double hourHeight)
{
    QList<Band> out;
    for (const CalendarRange &range : merged(ranges)) {
        const QDate day = range.start.toLocalTime().date();
        const double from = std::max(clockHours(range.start, day), double(startHour));
        const double to = std::min(clockHours(range.end, day), double(endHour));
        if (to <= from)
            continue;
        // With startHour 8 and hourHeight 40, 9:30 to 12:00 gives top 60 and height 100.
        out.append(Band{(from - startHour) * hourHeight, (to - from) * hourHeight});
    }
    return out;
}

} // namespace qtx
