#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>
#include <QVariant>

namespace qtx {

// The application event: a screen request, a keyboard announcement or a
// pull-menu command, with an optional data object.
class ZorvikEvents : public Event
{
public:
    static constexpr QLatin1StringView NAV_TO_VIEW{"navToView"};
    static constexpr QLatin1StringView KEYBOARD_RAISED{"keyboardRaised"};
    static constexpr QLatin1StringView KEYBOARD_CLOSED{"keyboardClosed"};
    static constexpr QLatin1StringView OPEN_PULL_MENU{"openPullMenu"};
    static constexpr QLatin1StringView CLOSE_PULL_MENU{"closePullMenu"};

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
