#pragma once

#include "calendar/QtxDateRange.h"

#include <QList>

namespace qtx {

// A day's blocked ranges as the bands a day cell shades: overlapping ranges
// become one band, measured from the calendar's start hour in hour heights by
// the clock reading and clipped to the visible hours; empty bands are skipped.
class BlackoutBands
{
public:
    struct Band {
        double top = 0;
        double height = 0;
        friend bool operator==(const Band &, const Band &) = default;
    };

    BlackoutBands() = delete;

    [[nodiscard]] static QList<Band> bands(
        const CalendarRanges &ranges, int startHour, int endHour, double hourHeight);
    // The ranges with every overlap joined, by start.
    [[nodiscard]] static CalendarRanges merged(CalendarRanges ranges);
};

} // namespace qtx
