#pragma once

#include "platform/events/Event.h"

#include <QString>
#include <QVariant>

namespace qtx {

// One criterion tells the criteria that depend on it that its value changed.
// Never bubbles: dependants listen on their parent control.
class SearchComponentEvent : public Event
{
public:
    static constexpr QLatin1StringView VALUE_SET{"searchValueSet"};

    explicit SearchComponentEvent(const QString &type, QString newVal = {}, QVariant data = {})
        : Event(type, false, false)
        , m_newVal(std::move(newVal))
        , m_data(std::move(data))
    { }

    // The chosen value: the item's value, else its label.
    [[nodiscard]] const QString &newVal() const { return m_newVal; }
    // The chosen item itself.
    [[nodiscard]] const QVariant &data() const { return m_data; }

private:
    QString m_newVal;
    QVariant m_data;
};

} // namespace qtx
