#pragma once

#include <QLatin1StringView>
#include <QString>

namespace qtx {

class QtxCalendarObject;
class ResourceManager;

// The line of the visit editor that tells the item's bounds: both dates, the
// one there is, or that the deadline comes before the earliest start.
class VisitBoundsMessage
{
public:
    static constexpr QLatin1StringView BAD_WINDOW_KEY{"CalendarPageVisitWindowBadScheduleWindow"};
    static constexpr QLatin1StringView BOTH_KEY{"CalendarPageVisitWindowErrorBadBounds"};
    static constexpr QLatin1StringView OVER_KEY{"CalendarPageVisitWindowErrorOverBound"};
    static constexpr QLatin1StringView UNDER_KEY{"CalendarPageVisitWindowErrorUnderBound"};

    VisitBoundsMessage() = delete;

    // Empty when the item has neither bound.
    [[nodiscard]] static QString text(const QtxCalendarObject &item, ResourceManager &texts);
};

} // namespace qtx
