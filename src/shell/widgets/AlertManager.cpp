#include "shell/widgets/AlertManager.h"

#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "shell/widgets/QTXMobileView.h"

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
struct State {
    QPointer<QTXAlertPopUp> popUp;
    bool isOpen = false;
    EventTarget::ListenerId buttonHandler = 0;
    EventTarget::ListenerId auxHandler = 0;
    EventTarget::ListenerId closeHandler = 0;
    QPointer<QTXMobileView> hostScreen;
    QPointer<QWidget> application;
};

State &state()
{
    static State s;
    return s;
}
} // namespace

AlertManager &AlertManager::notifier()
{
    static AlertManager manager;
    return manager;
}

void AlertManager::setApplication(QWidget *application)
{
    state().application = application;
}

void AlertManager::setOpen(bool open)
{
    if (state().isOpen == open)
        return;
    state().isOpen = open;
    Q_EMIT notifier().isOpenChange(open);
}

bool AlertManager::isOpen()
{
    return state().isOpen;
}

QTXAlertPopUp *AlertManager::currentPopUp()
{
    return state().popUp;
}

QString AlertManager::joinMessages(const QStringList &messages)
{
    QString text;
    for (const QString &m : messages)
        text += u'\n' + m;
    return text;
}

void AlertManager::showAlert(const QString &message, const QString &title, QTXMobileView *host, bool isError,
    bool isSuccess, bool isInfo, const QString &buttonLabel, Handler buttonHandler, bool showClose,
    Handler closeHandler, bool showAux, const QString &auxLabel, Handler auxHandler)
{
    show(Target::Screen, message, false, title, host, isError, isSuccess, isInfo, buttonLabel,
        std::move(buttonHandler), showClose, std::move(closeHandler), showAux, auxLabel,
        std::move(auxHandler));
}

void AlertManager::showAlerts(const QStringList &messages, const QString &title, QTXMobileView *host,
    bool isError, bool isSuccess, bool isInfo, const QString &buttonLabel, Handler buttonHandler,
    bool showClose, Handler closeHandler, bool showAux, const QString &auxLabel, Handler auxHandler)
{
    show(Target::Screen, joinMessages(messages), true, title, host, isError, isSuccess, isInfo, buttonLabel,
        std::move(buttonHandler), showClose, std::move(closeHandler), showAux, auxLabel,
        std::move(auxHandler));
}

void AlertManager::showAlertMobile(const QString &message, const QString &title, QWidget *, bool isError,
    bool isSuccess, bool isInfo, const QString &buttonLabel, Handler buttonHandler, bool showClose,
    Handler closeHandler, bool showAux, const QString &auxLabel, Handler auxHandler)
{
    show(Target::Application, message, false, title, nullptr, isError, isSuccess, isInfo, buttonLabel,
        std::move(buttonHandler), showClose, std::move(closeHandler), showAux, auxLabel,
        std::move(auxHandler));
}

void AlertManager::showAlertsMobile(const QStringList &messages, const QString &title, QWidget *,
    bool isError, bool isSuccess, bool isInfo, const QString &buttonLabel, Handler buttonHandler,
    bool showClose, Handler closeHandler, bool showAux, const QString &auxLabel, Handler auxHandler)
{
    show(Target::Application, joinMessages(messages), true, title, nullptr, isError, isSuccess, isInfo,
        buttonLabel, std::move(buttonHandler), showClose, std::move(closeHandler), showAux, auxLabel,
        std::move(auxHandler));
}

void AlertManager::show(Target target, const QString &message, bool isList, const QString &title,
    QTXMobileView *host, bool isError, bool isSuccess, bool isInfo, const QString &buttonLabel,
    Handler buttonHandler, bool showClose, Handler closeHandler, bool showAux, const QString &auxLabel,
    Handler auxHandler)
{
    State &s = state();
    if (s.isOpen)
        closeAlert();
    setOpen(true);

    auto *popUp = new QTXAlertPopUp(showAux, showClose, isError, isSuccess, isInfo);
    s.popUp = popUp;
    QWidget *cover = target == Target::Application ? s.application.data() : static_cast<QWidget *>(host);
    popUp->resize(cover ? cover->size() : QSize(AuditConstants::APP_WIDTH(), AuditConstants::APP_HEIGHT()));
    popUp->setTitle(title);
    popUp->setMessage(message);
    popUp->setAlertButtonText(buttonLabel);
    popUp->setAlertAuxButtonText(auxLabel);

    // The list variants close through the manager when no handler is given;
    // every button closes the alert anyway, so the user sees no difference.
    if (isList && !buttonHandler)
        buttonHandler = &AlertManager::closeAlertButtonClick;
    if (isList && !closeHandler)
        closeHandler = &AlertManager::closeAlertButtonClick;
    const auto reg = [popUp](const QString &type, Handler &handler) -> EventTarget::ListenerId {
        if (!handler)
            return 0;
        return EventTarget::listen<AlertPopUpEvent>(popUp, type, popUp, handler);
    };
    s.buttonHandler = reg(AlertPopUpEvent::ALERT_BTN_CLICK, buttonHandler);
    s.closeHandler = reg(AlertPopUpEvent::ALERT_CLOSE_BTN_CLICK, closeHandler);
    s.auxHandler = reg(AlertPopUpEvent::ALERT_AUX_BTN_CLICK, auxHandler);

    if (target == Target::Application) {
        if (s.application)
            popUp->attach(s.application);
        return;
    }
    if (host) {
        s.hostScreen = host;
        popUp->attach(host);
    }
    // Without a host the alert is prepared and not shown; it counts as open until replaced or closed.
}

void AlertManager::closeAlert()
{
    State &s = state();
    setOpen(false);
    QTXAlertPopUp *popUp = s.popUp;
    if (!popUp)
        return;
    for (EventTarget::ListenerId id : {s.buttonHandler, s.auxHandler, s.closeHandler}) {
        if (id && EventTarget::hasListener(popUp, id))
            EventTarget::removeEventListener(popUp, id);
    }
    popUp->hide();
    popUp->detach();
    s.popUp = nullptr;
    // Deferred: the closing tap may still be running inside the pop-up.
    popUp->deleteLater();
}

void AlertManager::closeAlertButtonClick(AlertPopUpEvent &)
{
    closeAlert();
}

void AlertManager::closeAlertOf(const QTXAlertPopUp *popUp)
{
    if (popUp && state().popUp == popUp)
        closeAlert();
}

} // namespace qtx
