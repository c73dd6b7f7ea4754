/*
 * Passes schedule limits on to a DateRange widget. CalendarVisitScheduler gives such an adapter to
 * its ScheduleProcessor, so the processor can set initial dates, bounds, time window and blackouts
 * without dealing with the widget itself. Each method hands its arguments over unchanged and in
 * the same order.
 */
#include "calendar/widgets/DateRangeSchedulePicker.h"

#include "controls/widgets/DateRange.h"

namespace qtx {

// A null range is accepted: each setter checks the pointer, and its call then has no effect.
DateRangeSchedulePicker::DateRangeSchedulePicker(DateRange *range)
    : m_range(range)
{ }

void DateRangeSchedulePicker::setStartInitialDate(const QDateTime &date)
{
    if (m_range)
        m_range->setStartInitialDate(date);
}

void DateRangeSchedulePicker::setEndInitialDate(const QDateTime &date)
{
    if (m_range)
        m_range->setEndInitialDate(date);
}

void DateRangeSchedulePicker::setFloorDate(QDate day)
{
    if (m_range)
        m_range->setFloorDate(day);
}

void DateRangeSchedulePicker::setCeilingDate(QDate day)
{
    if (m_range)
        m_range->setCeilingDate(day);
}

void DateRangeSchedulePicker::setScheduleTimeWindow(
    int startHour, int startMinute, int endHour, int endMinute)
{
    if (m_range)
        m_range->setScheduleTimeWindow(startHour, startMinute, endHour, endMinute);
}

void DateRangeSchedulePicker::addBlackoutDate(QDate day)
{
    if (m_range)
        m_range->addBlackoutDate(day);
}

// An empty weekday is not filtered out here; it reaches the DateRange as it came.
void DateRangeSchedulePicker::addBlackoutDayOfWeek(std::optional<int> weekday)
{
    if (m_range)
        m_range->addBlackoutDayOfWeek(weekday);
}

void DateRangeSchedulePicker::addBlackoutTime(
    QDate day, int startHour, int startMinute, int endHour, int endMinute)
{
    if (m_range)
        m_range->addBlackoutTime(day, startHour, startMinute, endHour, endMinute);
}

void DateRangeSchedulePicker::addBlackoutTimeForDayOfWeek(
    int weekday, int startHour, int startMinute, int endHour, int endMinute)
{
    if (m_range)
        m_range->addBlackoutTimeForDayOfWeek(weekday, startHour, startMinute, endHour, endMinute);
}

} // namespace qtx
