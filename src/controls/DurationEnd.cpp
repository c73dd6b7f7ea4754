#include "controls/DurationEnd.h"

#include <QTimeZone>

#include <cmath>

namespace qtx {

QDateTime DurationEnd::after(const QDateTime &start, double durationHours)
{
    if (!start.isValid() || !std::isfinite(durationHours))
        return {};
    const qint64 wholeHours = static_cast<qint64>(std::trunc(durationHours));
    const qint64 hour = start.time().hour() + wholeHours;
    qint64 days = hour / 24;
    qint64 hourOfDay = hour % 24;
    if (hourOfDay < 0) {
        hourOfDay += 24;
        days -= 1;
    }
    const QDate day = start.date().addDays(days);
    const QTime time(static_cast<int>(hourOfDay), start.time().minute());
    QDateTime end;
    switch (start.timeSpec()) {
    case Qt::TimeZone:
        end = QDateTime(day, time, start.timeZone());
        break;
    case Qt::OffsetFromUTC:
        end = QDateTime(day, time, Qt::OffsetFromUTC, start.offsetFromUtc());
        break;
    default:
        end = QDateTime(day, time, start.timeSpec());
        break;
    }
    if (end.isValid())
        return end;
    // The wall-clock time does not exist that day: it lies in the hour the
    // clocks skip. Read it with the offset from before the change, which is
    // the instant the gap's length later on the new offset.
    const QTimeZone zone = start.timeSpec() == Qt::TimeZone ? start.timeZone() : QTimeZone::systemTimeZone();
    const QDateTime asUtc(day, time, Qt::UTC);
    const int offsetBefore = zone.offsetFromUtc(asUtc.addDays(-1));
    const QDateTime instant = asUtc.addSecs(-offsetBefore);
    return start.timeSpec() == Qt::TimeZone ? instant.toTimeZone(zone) : instant.toLocalTime();
}

} // namespace qtx
