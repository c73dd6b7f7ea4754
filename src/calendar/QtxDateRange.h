#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qtx {

// A stretch of time as the calendar controls take it.
struct CalendarRange {
    QDateTime start;
    QDateTime end;

    friend bool operator==(const CalendarRange &, const CalendarRange &) = default;
};

using CalendarRanges = QList<CalendarRange>;

// One entry of a visit's blackout collection: a dated blackout (timed or the
// whole day), a weekday blackout, or one of the visit's two bounds.
class QtxDateRange : public CalendarRange
{
public:
    bool isAllDay = false;
    bool isUpperBound = false;
    bool isLowerBound = false;
    bool isWeeklyBlackout = false;
    // 0 (Sunday) to 6 (Saturday), for a weekday blackout.
    std::optional<int> weeklyBlackoutDay;
    // Empty for a blackout of the whole weekday.
    QString weeklyTimeString;
};

using QtxDateRanges = QList<QtxDateRange>;

} // namespace qtx
