/*
 * Writes a date-time as wire text after converting it to local time, with both the hour and the
 * meridian derived from the 24-hour value.
 */
#include "sync/wire/SyncDateFormatter.h"

using namespace Qt::StringLiterals;

namespace qtx {

QString SyncDateFormatter::formatDate(const QDateTime &dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return u"%1/%2/%3 %4:%5:%6 %7"_s.arg(d.month())
        .arg(d.day())
        .arg(d.year())
        .arg(getHourString(t.hour()))
        .arg(t.minute())
        .arg(t.second())
        .arg(getMeridian(t.hour()));
}

QString SyncDateFormatter::getHourString(int hour24)
{
    // Without this case the remainder would give 0. Hours 0 and 12 both read 12 and differ only in
    // the meridian, while 15 becomes 3.
    if (hour24 == 0 || hour24 == 12)
        return u"12"_s;
    return QString::number(hour24 % 12);
}

QString SyncDateFormatter::getMeridian(int hour24)
{
    return hour24 < 12 ? u"AM"_s : u"PM"_s;
}

} // namespace qtx
