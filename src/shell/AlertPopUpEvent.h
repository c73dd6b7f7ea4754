#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>

namespace qtx {

// What the alert pop-up tells the handlers of its buttons and close icon.
class AlertPopUpEvent : public Event
{
public:
    static constexpr QLatin1StringView ALERT_BTN_CLICK{"alertPopupEventButtonClick"};
    // The type text keeps its historical spelling; handlers are registered by it.
    static constexpr QLatin1StringView ALERT_AUX_BTN_CLICK{"alertPopupEeventAuxButtonClick"};
    static constexpr QLatin1StringView ALERT_CLOSE_BTN_CLICK{"alertPopupEventCloseClick"};

    explicit AlertPopUpEvent(const QString &type, bool bubbles = false, bool cancelable = false)
        : Event(type, bubbles, cancelable)
    { }
};

} // namespace qtx
