#pragma once

#include "platform/events/Event.h"

namespace qtx {

// What the alert pop-up tells the handlers of its buttons and close icon.
class AlertPopUpEvent : public Event
{
public:
    static inline const QString ALERT_BTN_CLICK = QStringLiteral("alertPopupEventButtonClick");
    // The type text keeps its historical spelling; handlers are registered by it.
    static inline const QString ALERT_AUX_BTN_CLICK = QStringLiteral("alertPopupEeventAuxButtonClick");
    static inline const QString ALERT_CLOSE_BTN_CLICK = QStringLiteral("alertPopupEventCloseClick");

    explicit AlertPopUpEvent(const QString &type, bool bubbles = false, bool cancelable = false)
        : Event(type, bubbles, cancelable)
    { }
};

} // namespace qtx
