/*
 * Keeps one pop-up in process-wide state and builds a new one for each alert. The four public show
 * functions prepare their options and meet in show(), which closes an open alert, fills the new
 * pop-up, registers its handlers and attaches it to a screen or to the application widget.
 * closeAlert() takes all this back. The open flag is kept apart from the pop-up pointer, so it can
 * be true while nothing is on display.
 */
#include "shell/widgets/AlertManager.h"

#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "shell/widgets/QTXMobileView.h"

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
struct State {
    // Becomes null by itself if the pop-up is destroyed elsewhere; closeAlert() then only resets
    // the flag.
    QPointer<QTXAlertPopUp> popUp;
    bool isOpen = false;
    // In these three ids, 0 means that no handler was registered.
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
    // Only real changes are signalled. Replacing an open alert still gives false and then true,
    // because show() closes the old one first.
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
    // "A" and "B" become a line feed, A, a line feed, B; an empty list gives an empty text.
    QString text;
    for (const QString &m : messages)
        text += u'\n' + m;
    return text;
}

void AlertManager::showAlert(AlertOptions options)
{
    show(Target::Screen, false, std::move(options));
}

void AlertManager::showAlerts(const QStringList &messages, AlertOptions options)
{
    options.message = joinMessages(messages);
    show(Target::Screen, true, std::move(options));
}

void AlertManager::showAlertMobile(AlertOptions options)
{
    options.host = nullptr;
    show(Target::Application, false, std::move(options));
}

void AlertManager::showAlertsMobile(const QStringList &messages, AlertOptions options)
{
    options.message = joinMessages(messages);
    options.host = nullptr;
    show(Target::Application, true, std::move(options));
}

void AlertManager::show(Target target, bool isList, AlertOptions options)
{
    State &s = state();
    // Must come before the state is overwritten below, as closing needs the old pop-up and its
    // listener ids.
    if (s.isOpen)
        closeAlert();
    // Directly connected slots hear this before the new pop-up exists, so currentPopUp() gives
    // them null.
    setOpen(true);

    auto *popUp = new QTXAlertPopUp(
        options.showAux, options.showClose, options.isError, options.isSuccess, options.isInfo);
    s.popUp = popUp;
    QWidget *cover
        = target == Target::Application ? s.application.data() : static_cast<QWidget *>(options.host);
    // Without a widget to cover, the pop-up takes the application's default size.
    popUp->resize(cover ? cover->size() : QSize(AuditConstants::APP_WIDTH(), AuditConstants::APP_HEIGHT()));
    popUp->setTitle(options.title);
    popUp->setMessage(options.message);
    popUp->setAlertButtonText(options.buttonLabel);
    popUp->setAlertAuxButtonText(options.auxLabel);

    // The list variants close through the manager when no handler is given;
    // every button closes the alert anyway, so the user sees no difference.
    if (isList && !options.buttonHandler)
        options.buttonHandler = &AlertManager::closeAlertButtonClick;
    if (isList && !options.closeHandler)
        options.closeHandler = &AlertManager::closeAlertButtonClick;
    const auto reg = [popUp](const QString &type, Handler &handler) -> EventTarget::ListenerId {
        if (!handler)
            return 0;
        return EventTarget::listen<AlertPopUpEvent>(popUp, type, popUp, handler);
    };
    s.buttonHandler = reg(AlertPopUpEvent::ALERT_BTN_CLICK, options.buttonHandler);
    s.closeHandler = reg(AlertPopUpEvent::ALERT_CLOSE_BTN_CLICK, options.closeHandler);
    s.auxHandler = reg(AlertPopUpEvent::ALERT_AUX_BTN_CLICK, options.auxHandler);

    if (target == Target::Application) {
        if (s.application) {
            popUp->attach(s.application);
            popUp->setFocus(Qt::PopupFocusReason);
        }
        return;
    }
    if (options.host) {
        s.hostScreen = options.host;
        popUp->attach(options.host);
        popUp->setFocus(Qt::PopupFocusReason);
    }
    // Without a host the alert is prepared and not shown; it counts as open until replaced or closed.
}

void AlertManager::closeAlert()
{
    State &s = state();
    // Done before the pointer check, so the flag falls even when the pop-up is already gone.
    setOpen(false);
    QTXAlertPopUp *popUp = s.popUp;
    if (!popUp)
        return;
    for (EventTarget::ListenerId id : {s.buttonHandler, s.auxHandler, s.closeHandler}) {
        // Skips handlers that were never registered and listeners that have been removed already.
        if (id && EventTarget::hasListener(popUp, id))
            EventTarget::removeEventListener(popUp, id);
    }
    popUp->hide();
    popUp->detach();
    // Cleared by hand, since deleteLater() leaves the object alive for now and currentPopUp()
    // would still return it.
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
    // A handler may have shown another alert in the meantime; the old pop-up then no longer
    // matches, and the new alert stays open.
    if (popUp && state().popUp == popUp)
        closeAlert();
}

} // namespace qtx

#include "moc_AlertManager.cpp"
