#include "shell/widgets/BusyIndicatorManager.h"

#include "shell/widgets/QTXBusyIndicBlocker.h"
#include "shell/widgets/QTXMobileView.h"

#include <QCoreApplication>
#include <QPointer>

namespace qtx {

namespace {
struct State {
    QPointer<QTXBusyIndicBlocker> overlay;
    QPointer<QTXMobileView> host;
    // The screen that held the overlay was destroyed while it was shown there.
    bool onGoneScreen = false;
};

State &state()
{
    static State s;
    return s;
}
} // namespace

QTXBusyIndicBlocker *BusyIndicatorManager::overlay()
{
    State &s = state();
    if (!s.overlay) {
        s.overlay = new QTXBusyIndicBlocker;
        // Kept for the process; the application object takes it down at exit.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, s.overlay, &QObject::deleteLater);
    }
    return s.overlay;
}

QTXMobileView *BusyIndicatorManager::hostScreen()
{
    return state().host;
}

bool BusyIndicatorManager::isVisibleOnScreen()
{
    State &s = state();
    return s.overlay && s.host && s.overlay->isAttachedTo(s.host) && s.overlay->isOn();
}

void BusyIndicatorManager::showBusyIndic(const QString &message, QTXMobileView *screen)
{
    State &s = state();
    QTXBusyIndicBlocker *o = overlay();
    o->setMsgTxt(message);
    if (screen) {
        s.host = screen;
        s.onGoneScreen = false;
        o->attach(screen);
    }
    o->setIsOn(true);
    o->validateNow();
}

void BusyIndicatorManager::hideBusyIndic()
{
    State &s = state();
    if (!s.overlay)
        return;
    if (s.host && s.overlay->isAttachedTo(s.host)) {
        s.overlay->setIsOn(false);
        s.overlay->validateNow();
        s.overlay->detach();
        return;
    }
    if (s.onGoneScreen) {
        // Removed from the screen that went away; it never reaches any other.
        s.onGoneScreen = false;
        s.overlay->setIsOn(false);
        s.overlay->validateNow();
    }
}

void BusyIndicatorManager::updateStatus(const QString &message)
{
    overlay()->setMsgTxt(message);
}

void BusyIndicatorManager::screenDestroyed(QTXMobileView *screen)
{
    State &s = state();
    if (!s.overlay || !screen || s.overlay->parentWidget() != screen)
        return;
    s.overlay->detach();
    s.onGoneScreen = true;
}

} // namespace qtx
