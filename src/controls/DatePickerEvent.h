#pragma once

#include "platform/events/Event.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QObject>
#include <QPointer>

namespace qtx {

// A day or a time of a date picker changed. Never bubbling: the date picker
// sends it on itself, its time parts on the stage.
class DatePickerEvent : public Event
{
public:
    static constexpr QLatin1StringView DATE_SET{"pickerDateSet"};

    explicit DatePickerEvent(
        QDateTime selectedDate = {}, QObject *hostInstance = nullptr, bool initialDateSet = false)
        : Event(QString(DATE_SET), false, false)
        , m_selectedDate(std::move(selectedDate))
        , m_hostInstance(hostInstance)
        , m_initialDateSet(initialDateSet)
    { }

    // Null when the sender is a time part.
    [[nodiscard]] const QDateTime &selectedDate() const { return m_selectedDate; }
    // The date picker whose value changed, when the sender knows it.
    [[nodiscard]] QObject *hostInstance() const { return m_hostInstance; }
    [[nodiscard]] bool initialDateSet() const { return m_initialDateSet; }

private:
    QDateTime m_selectedDate;
    QPointer<QObject> m_hostInstance;
    bool m_initialDateSet = false;
};

} // namespace qtx
