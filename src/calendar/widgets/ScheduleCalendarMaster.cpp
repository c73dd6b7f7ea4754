/*
 * Stores the visit number, has the blackout processor build that visit's blackouts and then tells
 * the calendar, if there is one, so that it finds them ready.
 */
#include "calendar/widgets/ScheduleCalendarMaster.h"

#include "calendar/BlackoutProcessor.h"
#include "calendar/widgets/DesktopCalendar.h"

namespace qtx {

void ScheduleCalendarMaster::setVisitNumber(const QString &visitNumber)
{
    m_visitNumber = visitNumber;
    if (visitNumber.isEmpty())
        return;
    blackoutProcessor().buildCalendarBlackoutCollection(visitNumber);
    if (DesktopCalendar *desktop = calendar())
        desktop->blockedTimesChanged();
}

} // namespace qtx

#include "moc_ScheduleCalendarMaster.cpp"
