#include "platform/core/WallClock.h"

#include <QTimeZone>

namespace qtx {

QDateTime WallClock::at(QDate day, QTime time, const QDateTime &like)
{
    if (!day.isValid() || !time.isValid())
        return {};
    const Qt::TimeSpec timeSpec = like.isValid() ? like.timeSpec() : Qt::LocalTime;
    QDateTime result;
    switch (timeSpec) {
    case Qt::TimeZone:
        result = QDateTime(day, time, like.timeZone());
        break;
    case Qt::OffsetFromUTC:
        result = QDateTime(day, time, Qt::OffsetFromUTC, like.offsetFromUtc());
        break;
    default:
        result = QDateTime(day, time, timeSpec);
        break;
    }
    if (result.isValid())
        return result;
    // Inside the skipped hour: read the time with the offset from before the
    // change, which is the instant the gap's length later on the new offset.
    const QTimeZone zone = timeSpec == Qt::TimeZone ? like.timeZone() : QTimeZone::systemTimeZone();
    const QDateTime asUtc(day, time, Qt::UTC);
    const QDateTime instant = asUtc.addSecs(-zone.offsetFromUtc(asUtc.addDays(-1)));
    return timeSpec == Qt::TimeZone ? instant.toTimeZone(zone) : instant.toLocalTime();
}

} // namespace qtx
