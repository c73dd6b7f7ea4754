#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>
#include <QStringList>

namespace qtx {

// A bubbling request for an application-wide alert with one message
// ("showAlert") or a list of messages ("showAlerts").
class AlertEvent : public Event
{
public:
    static constexpr QLatin1StringView SHOW_ALERT{"showAlert"};
    static constexpr QLatin1StringView SHOW_ALERTS{"showAlerts"};

    explicit AlertEvent(const QString &type, QString title = {}, QString message = {}, QStringList data = {},
        bool isErrorAlert = true, bool isSuccessAlert = false, bool isInfoAlert = false, bool bubbles = true,
        bool cancelable = false)
        : Event(type, bubbles, cancelable)
        , title(std::move(title))
        , message(std::move(message))
        , data(std::move(data))
        , isErrorAlert(isErrorAlert)
        , isSuccessAlert(isSuccessAlert)
        , isInfoAlert(isInfoAlert)
    { }

    QString title;
    QString message;
    QStringList data;
    bool isErrorAlert = true;
    bool isSuccessAlert = false;
    bool isInfoAlert = false;
};

} // namespace qtx
