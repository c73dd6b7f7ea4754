#pragma once

#include <QDateTime>

namespace qtx {

// The end of a visit from its start and its duration in hours.
class DurationEnd
{
public:
    // The start's day at the start's hour plus the whole hours of the
    // duration and the start's minute; hours past 23 carry into the following
    // days. The end is built from the calendar day and the wall-clock hour,
    // not by adding seconds, so a daylight-saving change between start and
    // end does not shift it. An end that falls into a spring-forward gap is
    // moved forward by the length of the gap (02:30 becomes 03:30).
    [[nodiscard]] static QDateTime after(const QDateTime &start, double durationHours);
};

} // namespace qtx
