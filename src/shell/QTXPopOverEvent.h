/*
 * Announces a panel's change of state as an event that bubbles and cannot be cancelled unless the
 * sender says otherwise, with an optional payload that stays an invalid QVariant when none is
 * given.
 */
#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>
#include <QVariant>

namespace qtx {

// A slide-in panel has finished opening or closing.
class QTXPopOverEvent : public Event
{
public:
    static constexpr QLatin1StringView POP_OVERVIEW_ACTIVATED{"popOverViewActivated"};
    static constexpr QLatin1StringView POP_OVERVIEW_DEACTIVATED{"popOverViewDeActivated"};

    explicit QTXPopOverEvent(
        const QString &type, QVariant data = {}, bool bubbles = true, bool cancelable = false)
        : Event(type, bubbles, cancelable)
        , data(std::move(data))
    { }

    QVariant data;
};

} // namespace qtx
