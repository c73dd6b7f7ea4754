/*
 * Carries the outcome of a database operation: the type string says whether it succeeded, and the
 * QVariant holds the result or the error. The factories and the tests share the same two
 * constants, so they agree on the type.
 */
#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>
#include <QString>
#include <QVariant>

namespace qtx {

// The outcome of a database operation as its responder reports it. Neither
// kind bubbles.
class DatabaseEvent : public Event
{
public:
    static constexpr QLatin1StringView RESULT_EVENT{"resultEvent"};
    static constexpr QLatin1StringView ERROR_EVENT{"errorEvent"};

    DatabaseEvent(const QString &type, QVariant data)
        : Event(type)
        , m_data(std::move(data))
    { }

    [[nodiscard]] const QVariant &data() const { return m_data; }

    // An event constructed with another type fails both tests, so neither is the opposite of the
    // other.
    [[nodiscard]] bool isResult() const { return type() == RESULT_EVENT; }
    [[nodiscard]] bool isError() const { return type() == ERROR_EVENT; }

    [[nodiscard]] static DatabaseEvent result(const QVariant &data = {})
    {
        return {QString(RESULT_EVENT), data};
    }
    [[nodiscard]] static DatabaseEvent error(const QVariant &data = {})
    {
        return {QString(ERROR_EVENT), data};
    }

private:
    QVariant m_data;
};

} // namespace qtx
