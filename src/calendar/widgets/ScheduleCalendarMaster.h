#pragma once

#include "calendar/widgets/CalendarMaster.h"

namespace qtx {

// A calendar component that shows the calendar around one visit being
// rescheduled: the visit's blackouts are prepared in its blackout processor
// and a refresh brings the activities with the visits.
class ScheduleCalendarMaster : public CalendarMaster
{
    Q_OBJECT

public:
    using CalendarMaster::CalendarMaster;

    [[nodiscard]] const QString &visitNumber() const { return m_visitNumber; }
    // A visit number builds its blackout overlay at once.
    void setVisitNumber(const QString &visitNumber);
    void refreshData() { reload(true); }

private:
    QString m_visitNumber;
};

} // namespace qtx
