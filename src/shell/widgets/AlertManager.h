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

// One modal alert at a time, for the whole process. A new alert replaces the
// one on display without running any of its handlers. Screen-hosted alerts
// are added to the screen; the "Mobile" variants to the application object.
// Handlers receive the pop-up's AlertPopUpEvent before the alert closes.
class AlertManager : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(AlertPopUpEvent &)>;

    // The one notifier of the observable isOpen.
    static AlertManager &notifier();
    // The application object the "Mobile" variants cover.
    static void setApplication(QWidget *application);

    static void showAlert(const QString &message, const QString &title = {}, QTXMobileView *host = nullptr,
        bool isError = true, bool isSuccess = false, bool isInfo = false,
        const QString &buttonLabel = QStringLiteral("Ok"), Handler buttonHandler = {}, bool showClose = true,
        Handler closeHandler = {}, bool showAux = false, const QString &auxLabel = QStringLiteral("Cancel"),
        Handler auxHandler = {});
    static void showAlerts(const QStringList &messages, const QString &title = {},
        QTXMobileView *host = nullptr, bool isError = true, bool isSuccess = false, bool isInfo = false,
        const QString &buttonLabel = QStringLiteral("Ok"), Handler buttonHandler = {}, bool showClose = true,
        Handler closeHandler = {}, bool showAux = false, const QString &auxLabel = QStringLiteral("Cancel"),
        Handler auxHandler = {});
    // The host argument is accepted and not used: these always cover the application.
    static void showAlertMobile(const QString &message, const QString &title = {}, QWidget *host = nullptr,
        bool isError = true, bool isSuccess = false, bool isInfo = false,
        const QString &buttonLabel = QStringLiteral("Ok"), Handler buttonHandler = {}, bool showClose = true,
        Handler closeHandler = {}, bool showAux = false, const QString &auxLabel = QStringLiteral("Cancel"),
        Handler auxHandler = {});
    static void showAlertsMobile(const QStringList &messages, const QString &title = {},
        QWidget *host = nullptr, bool isError = true, bool isSuccess = false, bool isInfo = false,
        const QString &buttonLabel = QStringLiteral("Ok"), Handler buttonHandler = {}, bool showClose = true,
        Handler closeHandler = {}, bool showAux = false, const QString &auxLabel = QStringLiteral("Cancel"),
        Handler auxHandler = {});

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
    static void show(Target target, const QString &message, bool isList, const QString &title,
        QTXMobileView *host, bool isError, bool isSuccess, bool isInfo, const QString &buttonLabel,
        Handler buttonHandler, bool showClose, Handler closeHandler, bool showAux, const QString &auxLabel,
        Handler auxHandler);
    static void setOpen(bool open);
};

} // namespace qtx
