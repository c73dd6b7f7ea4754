#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>
#include <QStringList>

namespace qtx {

// What an alert request carries, by name:
// `AlertEvent(AlertEvent::SHOW_ALERT, {.title = ..., .message = ..., .isErrorAlert = false})`.
struct AlertEventOptions {
    QString title = {};
    QString message = {};
    QStringList data = {};
    bool isErrorAlert = true;
    bool isSuccessAlert = false;
    bool isInfoAlert = false;
    bool bubbles = true;
    bool cancelable = false;
};

// A bubbling request for an application-wide alert with one message
// ("showAlert") or a list of messages ("showAlerts").
class AlertEvent : public Event
{
public:
    static constexpr QLatin1StringView SHOW_ALERT{"showAlert"};
    static constexpr QLatin1StringView SHOW_ALERTS{"showAlerts"};

    explicit AlertEvent(const QString &type, AlertEventOptions options = {})
        : Event(type, options.bubbles, options.cancelable)
        , title(std::move(options.title))
        , message(std::move(options.message))
        , data(std::move(options.data))
        , isErrorAlert(options.isErrorAlert)
        , isSuccessAlert(options.isSuccessAlert)
        , isInfoAlert(options.isInfoAlert)
    { }

    QString title;
    QString message;
    QStringList data;
    bool isErrorAlert = true;
    bool isSuccessAlert = false;
    bool isInfoAlert = false;
};

} // namespace qtx
