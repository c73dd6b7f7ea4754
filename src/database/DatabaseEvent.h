#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace qtx {

// The outcome of a database operation as its responder reports it. Neither
// kind bubbles.
struct DatabaseEvent {
    static constexpr QLatin1StringView RESULT_EVENT{"resultEvent"};
    static constexpr QLatin1StringView ERROR_EVENT{"errorEvent"};

    QString type;
    QVariant data;

    [[nodiscard]] bool isResult() const { return type == RESULT_EVENT; }
    [[nodiscard]] bool isError() const { return type == ERROR_EVENT; }

    [[nodiscard]] static DatabaseEvent result(const QVariant &data = {})
    {
        return {QString(RESULT_EVENT), data};
    }
    [[nodiscard]] static DatabaseEvent error(const QVariant &data = {})
    {
        return {QString(ERROR_EVENT), data};
    }
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::DatabaseEvent)
