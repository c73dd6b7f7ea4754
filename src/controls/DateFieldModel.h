#pragma once

#include <QDate>
#include <QList>

#include <optional>

namespace qtx {

// A span of days for a date field; a null end is open on that side.
struct DateRangeRecord {
    QDate rangeStart;
    QDate rangeEnd;

    [[nodiscard]] bool contains(QDate day) const
    {
        return (rangeStart.isNull() || day >= rangeStart) && (rangeEnd.isNull() || day <= rangeEnd);
    }
    friend bool operator==(const DateRangeRecord &, const DateRangeRecord &) = default;
};

// Which days a date field lets the user pick: one selectable range, any number
// of disabled ranges and disabled weekdays (0 = Sunday to 6 = Saturday). The
// month calendar shows every day; picks of the others are refused here.
class DateFieldModel
{
public:
    void setSelectableRange(std::optional<DateRangeRecord> range) { m_selectable = std::move(range); }
    [[nodiscard]] const std::optional<DateRangeRecord> &selectableRange() const { return m_selectable; }

    void setDisabledRanges(QList<DateRangeRecord> ranges) { m_disabledRanges = std::move(ranges); }
    [[nodiscard]] const QList<DateRangeRecord> &disabledRanges() const { return m_disabledRanges; }

    void setDisabledDays(QList<int> weekdays) { m_disabledDays = std::move(weekdays); }
    [[nodiscard]] const QList<int> &disabledDays() const { return m_disabledDays; }

    [[nodiscard]] bool isSelectable(QDate day) const;

    // Sunday-based weekday number, the numbering the blackout rows use.
    [[nodiscard]] static int weekdayNumber(QDate day) { return day.dayOfWeek() % 7; }

private:
    std::optional<DateRangeRecord> m_selectable;
    QList<DateRangeRecord> m_disabledRanges;
    QList<int> m_disabledDays;
};

} // namespace qtx
