#pragma once

#include "controls/DateFieldModel.h"
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QWidget>

#include <optional>

namespace qtx {

class DatePicker;
class DatePickerEvent;

// The start and end of a visit: two date pickers whose end follows the
// start. Both get the earliest and latest day and the blocked weekdays; the
// start alone gets the blocked days, blocked times and the daily window.
// Whenever a start is picked or accepted, and whenever focus leaves the start
// picker, the end becomes the start plus `duration` hours. The end picker is
// disabled until there is an end.
class DateRange : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DATE_RANGE_START{"rangeStart"};
    static constexpr QLatin1StringView DATE_RANGE_END{"rangeEnd"};
    static constexpr double DEFAULT_DURATION = 2;

    explicit DateRange(QWidget *parent = nullptr, const Clock &clock = Clock::system());

    [[nodiscard]] DatePicker *lowPicker() const { return m_low; }
    [[nodiscard]] DatePicker *highPicker() const { return m_high; }

    void setStartInitialDate(const QDateTime &date);
    void setEndInitialDate(const QDateTime &date);
    void setFloorDate(QDate day);
    void setCeilingDate(QDate day);
    [[nodiscard]] const std::optional<DateRangeRecord> &validRange() const { return m_validRange; }

    // Hours added to the start; the fraction of a non-whole duration is dropped.
    double duration = DEFAULT_DURATION;

    // A weekday without a number is refused, as is one outside 0 to 7.
    void addBlackoutDayOfWeek(std::optional<int> weekday);
    void addBlackoutDate(QDate day);
    void addBlackoutTime(QDate day, int startHour, int startMinute, int endHour, int endMinute);
    void addBlackoutTimeForDayOfWeek(int weekday, int startHour, int startMinute, int endHour, int endMinute);
    void setScheduleTimeWindow(int startHour, int startMinute, int endHour, int endMinute);
    void clear();

    void applyDuration();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onPickerDateSet(const DatePickerEvent &event);
    void onFocusChanged(QWidget *old, QWidget *now);

    DatePicker *m_low = nullptr;
    DatePicker *m_high = nullptr;
    std::optional<DateRangeRecord> m_validRange;
    QList<DateRangeRecord> m_blockedDays;
    QList<int> m_blockedWeekdays;
};

} // namespace qtx
