#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace qtx {

// The outcome of a database operation as its responder reports it. Neither
// kind bubbles.
struct DatabaseEvent {
    static constexpr auto RESULT_EVENT = "resultEvent";
    static constexpr auto ERROR_EVENT = "errorEvent";

    QString type;
    QVariant data;

    [[nodiscard]] bool isResult() const { return type == QLatin1String(RESULT_EVENT); }
    [[nodiscard]] bool isError() const { return type == QLatin1String(ERROR_EVENT); }

    [[nodiscard]] static DatabaseEvent result(const QVariant &data = {})
    {
        return {QString::fromLatin1(RESULT_EVENT), data};
    }
    [[nodiscard]] static DatabaseEvent error(const QVariant &data = {})
    {
        return {QString::fromLatin1(ERROR_EVENT), data};
    }
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::DatabaseEvent)
