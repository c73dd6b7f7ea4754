#pragma once

#include "shell/AlertPopUpEvent.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace qtx {

class QTXAlertPopUp;
class QTXMobileView;

using AlertHandler = std::function<void(AlertPopUpEvent &)>;

// What one alert shows and does, by name:
// `showAlert({.title = ..., .message = ..., .host = this, .isError = false})`.
struct AlertOptions {
    QString title = {};
    QString message = {};
    // The screen a screen-hosted alert covers; the "Mobile" variants ignore it.
    QTXMobileView *host = nullptr;
    bool isError = true;
    bool isSuccess = false;
    bool isInfo = false;
    QString buttonLabel = QStringLiteral("Ok");
    AlertHandler buttonHandler = {};
    bool showClose = true;
    AlertHandler closeHandler = {};
    bool showAux = false;
    QString auxLabel = QStringLiteral("Cancel");
    AlertHandler auxHandler = {};
};

// One modal alert at a time, for the whole process. A new alert replaces the
// one on display without running any of its handlers. Screen-hosted alerts
// are added to the screen; the "Mobile" variants to the application object.
// Handlers receive the pop-up's AlertPopUpEvent before the alert closes.
class AlertManager : public QObject
{
    Q_OBJECT

public:
    using Handler = AlertHandler;

    // The one notifier of the observable isOpen.
    static AlertManager &notifier();
    // The application object the "Mobile" variants cover.
    static void setApplication(QWidget *application);

    static void showAlert(AlertOptions options);
    // The messages, joined, take the place of options.message.
    static void showAlerts(const QStringList &messages, AlertOptions options = {});
    // These always cover the application; options.host is not used.
    static void showAlertMobile(AlertOptions options);
    static void showAlertsMobile(const QStringList &messages, AlertOptions options = {});

    static void closeAlert();
    static void closeAlertButtonClick(AlertPopUpEvent &event);
    // Closes the alert only when the given pop-up is still the current one.
    static void closeAlertOf(const QTXAlertPopUp *popUp);

    [[nodiscard]] static bool isOpen();
    [[nodiscard]] static QTXAlertPopUp *currentPopUp();

    // One line feed in front of each message, joined.
    [[nodiscard]] static QString joinMessages(const QStringList &messages);

Q_SIGNALS:
    void isOpenChange(bool open);

private:
    AlertManager() = default;
    enum class Target { Screen, Application };
    static void show(Target target, bool isList, AlertOptions options);
    static void setOpen(bool open);
};

} // namespace qtx
