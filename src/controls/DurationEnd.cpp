/*
 * Computes a visit's end by carrying whole hours into days; fractions of an hour and the start's
 * seconds are dropped.
 */
#include "controls/DurationEnd.h"

#include "platform/core/WallClock.h"

#include <cmath>

namespace qtx {

QDateTime DurationEnd::after(const QDateTime &start, double durationHours)
{
    if (!start.isValid() || !std::isfinite(durationHours))
        return {};
    const qint64 wholeHours = static_cast<qint64>(std::trunc(durationHours));
    // From 22:15, 27.5 hours give 22 + 27 = 49: two days on, at 01:15.
    const qint64 hour = start.time().hour() + wholeHours;
    qint64 days = hour / 24;
    qint64 hourOfDay = hour % 24;
    // Division truncates toward zero, so a negative hour such as -2 becomes 22 on the day before.
    if (hourOfDay < 0) {
        hourOfDay += 24;
        days -= 1;
    }
    return WallClock::at(
        start.date().addDays(days), QTime(static_cast<int>(hourOfDay), start.time().minute()), start);
}

} // namespace qtx
