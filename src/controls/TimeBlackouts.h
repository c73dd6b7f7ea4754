#pragma once

#include <QDate>
#include <QList>

#include <memory>

namespace qtx {

// A blocked time on one day; the end is the first free minute.
struct DateTimeBlackout {
    QDate blackDate;
    int startHour = 0;
    int startMinute = 0;
    int endHour = 0;
    int endMinute = 0;
};

// A blocked time on every such weekday (0 = Sunday to 6 = Saturday).
struct WeekdayTimeBlackout {
    int dayOfWeek = 0;
    int startHour = 0;
    int startMinute = 0;
    int endHour = 0;
    int endMinute = 0;
};

// Every hour h with firstHour <= h < endHour is blocked.
struct HourExclusion {
    int firstHour = 0;
    int endHour = 0;
    friend bool operator==(const HourExclusion &, const HourExclusion &) = default;
};

// Minutes of one hour from `from` (brought down to the step) up to, not
// including, `to` (brought up to the step).
struct MinuteExclusion {
    int hour = 0;
    int from = 0;
    int to = 0;
    friend bool operator==(const MinuteExclusion &, const MinuteExclusion &) = default;
};

struct DayExclusions {
    QList<HourExclusion> hours;
    QList<MinuteExclusion> minutes;
};

// The blocked times of a date picker. The lists are shared with its time
// picker, so an entry added after the hand-over is seen when the time picker
// prepares its next day.
class TimeBlackouts
{
public:
    using DateEntries = std::shared_ptr<QList<DateTimeBlackout>>;
    using WeekdayEntries = std::shared_ptr<QList<WeekdayTimeBlackout>>;

    // The exclusions of the entries that fall on the day: the entries of the
    // day first, then those of its weekday. A blocked time 12:30-15:15 blocks
    // hours 13 and 14, minutes 30-55 of hour 12 and 0-10 of hour 15.
    [[nodiscard]] static DayExclusions forDate(QDate day, const QList<DateTimeBlackout> &dateEntries,
        const QList<WeekdayTimeBlackout> &weekdayEntries);

    // The minute from which the last hour of a daily window is excluded: a
    // window ending on the full hour keeps its first quarter free.
    [[nodiscard]] static int windowEndMinute(int endMinute) { return endMinute > 0 ? endMinute : 15; }
};

} // namespace qtx
