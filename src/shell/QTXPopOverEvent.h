#pragma once

#include "platform/events/Event.h"

#include <QVariant>

namespace qtx {

// A slide-in panel has finished opening or closing.
class QTXPopOverEvent : public Event
{
public:
    static inline const QString POP_OVERVIEW_ACTIVATED = QStringLiteral("popOverViewActivated");
    static inline const QString POP_OVERVIEW_DEACTIVATED = QStringLiteral("popOverViewDeActivated");

    explicit QTXPopOverEvent(
        const QString &type, QVariant data = {}, bool bubbles = true, bool cancelable = false)
        : Event(type, bubbles, cancelable)
        , data(std::move(data))
    { }

    QVariant data;
};

} // namespace qtx
