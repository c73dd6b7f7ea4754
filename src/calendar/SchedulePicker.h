#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace qtx {

// What the schedule processor feeds: the setters of a date-range picker. The
// visit editor adapts its DateRange to it; tests record the calls.
class SchedulePicker
{
public:
    virtual ~SchedulePicker() = default;

    virtual void setStartInitialDate(const QDateTime &date) = 0;
    virtual void setEndInitialDate(const QDateTime &date) = 0;
    virtual void setFloorDate(QDate day) = 0;
    virtual void setCeilingDate(QDate day) = 0;
    virtual void setScheduleTimeWindow(int startHour, int startMinute, int endHour, int endMinute) = 0;
    virtual void addBlackoutDate(QDate day) = 0;
    virtual void addBlackoutDayOfWeek(std::optional<int> weekday) = 0;
    virtual void addBlackoutTime(QDate day, int startHour, int startMinute, int endHour, int endMinute) = 0;
    virtual void addBlackoutTimeForDayOfWeek(
        int weekday, int startHour, int startMinute, int endHour, int endMinute)
        = 0;
};

} // namespace qtx
