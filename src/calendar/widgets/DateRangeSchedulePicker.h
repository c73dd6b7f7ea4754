#pragma once

#include "calendar/SchedulePicker.h"

#include <QPointer>

namespace qtx {

class DateRange;

// The schedule processor's picker as a date-range control: each setter
// passes straight to the control, and does nothing once it is gone.
class DateRangeSchedulePicker : public SchedulePicker
{
public:
    explicit DateRangeSchedulePicker(DateRange *range);

    void setStartInitialDate(const QDateTime &date) override;
    void setEndInitialDate(const QDateTime &date) override;
    void setFloorDate(QDate day) override;
    void setCeilingDate(QDate day) override;
    void setScheduleTimeWindow(int startHour, int startMinute, int endHour, int endMinute) override;
    void addBlackoutDate(QDate day) override;
    void addBlackoutDayOfWeek(std::optional<int> weekday) override;
    void addBlackoutTime(QDate day, int startHour, int startMinute, int endHour, int endMinute) override;
    void addBlackoutTimeForDayOfWeek(
        int weekday, int startHour, int startMinute, int endHour, int endMinute) override;

private:
    QPointer<DateRange> m_range;
};

} // namespace qtx
