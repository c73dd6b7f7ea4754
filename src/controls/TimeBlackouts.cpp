#include "controls/TimeBlackouts.h"

#include "controls/DateFieldModel.h"

namespace qtx {

namespace {

void addBlockedTime(DayExclusions &out, int startHour, int startMinute, int endHour, int endMinute)
{
    // A blocked time that starts inside an hour leaves that hour's earlier minutes free.
    const int firstFullHour = startHour + (startMinute > 0 ? 1 : 0);
    if (endHour > firstFullHour)
        out.hours.append({firstFullHour, endHour});
    out.minutes.append({startHour, startMinute, 60});
    out.minutes.append({endHour, 0, endMinute});
}

} // namespace

DayExclusions TimeBlackouts::forDate(
    QDate day, const QList<DateTimeBlackout> &dateEntries, const QList<WeekdayTimeBlackout> &weekdayEntries)
{
    DayExclusions out;
    if (!day.isValid())
        return out;
    for (const DateTimeBlackout &entry : dateEntries) {
        if (entry.blackDate == day)
            addBlockedTime(out, entry.startHour, entry.startMinute, entry.endHour, entry.endMinute);
    }
    const int weekday = DateFieldModel::weekdayNumber(day);
    for (const WeekdayTimeBlackout &entry : weekdayEntries) {
        if (entry.dayOfWeek == weekday)
            addBlockedTime(out, entry.startHour, entry.startMinute, entry.endHour, entry.endMinute);
    }
    return out;
}

} // namespace qtx
