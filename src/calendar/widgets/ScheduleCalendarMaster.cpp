#include "calendar/widgets/ScheduleCalendarMaster.h"

#include "calendar/BlackoutProcessor.h"

namespace qtx {

void ScheduleCalendarMaster::setVisitNumber(const QString &visitNumber)
{
    m_visitNumber = visitNumber;
    if (!visitNumber.isEmpty())
        blackoutProcessor().buildCalendarBlackoutCollection(visitNumber);
}

} // namespace qtx

#include "moc_ScheduleCalendarMaster.cpp"
