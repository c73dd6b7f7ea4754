#pragma once

#include "controls/QTXAlertVO.h"
#include "platform/events/Event.h"

#include <QLatin1StringView>

namespace qtx {

// A tapped alert detail or search result row, with the row.
class ZVAlertDetailEvent : public Event
{
public:
    static constexpr QLatin1StringView ITEM_CLICK{"itemClick"};

    explicit ZVAlertDetailEvent(QTXAlertVO row)
        : Event(QString(ITEM_CLICK), true)
        , row(std::move(row))
    { }

    QTXAlertVO row;
};

} // namespace qtx
