#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>

namespace qtx {

// A bubbling request to show or hide the busy overlay on the active screen.
class BusyIndicatorEvent : public Event
{
public:
    static constexpr QLatin1StringView SHOW_BUSY_INDICATOR{"SHOW_BUSY_INDICATOR"};
    static constexpr QLatin1StringView HIDE_BUSY_INDICATOR{"HIDE_BUSY_INDICATOR"};

    explicit BusyIndicatorEvent(const QString &type, QString message = {}, QString title = {},
        bool bubbles = true, bool cancelable = false)
        : Event(type, bubbles, cancelable)
        , message(std::move(message))
        , title(std::move(title))
    { }

    QString message;
    // Carried for the sender's own records; the overlay never shows it.
    QString title;
};

} // namespace qtx
