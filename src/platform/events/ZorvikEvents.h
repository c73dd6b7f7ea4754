#pragma once

#include "platform/events/Event.h"

#include <QVariant>

namespace qtx {

// The application event: a screen request, a keyboard announcement or a
// pull-menu command, with an optional data object.
class ZorvikEvents : public Event
{
public:
    static inline const QString NAV_TO_VIEW = QStringLiteral("navToView");
    static inline const QString KEYBOARD_RAISED = QStringLiteral("keyboardRaised");
    static inline const QString KEYBOARD_CLOSED = QStringLiteral("keyboardClosed");
    static inline const QString OPEN_PULL_MENU = QStringLiteral("openPullMenu");
    static inline const QString CLOSE_PULL_MENU = QStringLiteral("closePullMenu");

    explicit ZorvikEvents(
        const QString &type, QVariant data = {}, bool bubbles = true, bool cancelable = false)
        : Event(type, bubbles, cancelable)
        , m_data(std::move(data))
    { }

    [[nodiscard]] const QVariant &data() const { return m_data; }

private:
    QVariant m_data;
};

} // namespace qtx
