#include "shell/widgets/BusyIndicatorManager.h"

#include "platform/ui/CommitScheduler.h"
#include "shell/widgets/QTXBusyIndicBlocker.h"
#include "shell/widgets/QTXMobileView.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace qtx {

namespace {
// What was asked of the overlay before it was first built. A screen that
// shows the overlay while it is made and hides it as it appears (every
// screen at start-up does) never builds it: it is built only once a frame is
// about to show it, or when someone asks for it.
struct Deferred {
    bool on = false;
    // The last message that was not empty: an empty one keeps the text shown.
    QString text;
    bool lastMessageEmpty = false;
    // The screen it goes on; it stays on no screen when a show named none.
    QPointer<QTXMobileView> screen;
};

struct State {
    QPointer<QTXBusyIndicBlocker> overlay;
    QPointer<QTXMobileView> host;
    // The screen that held the overlay was destroyed while it was shown there.
    bool onGoneScreen = false;
    Deferred deferred;
    std::unique_ptr<CommitScheduler> build;
};

State &state()
{
    static State s;
    return s;
}

// Before a frame is painted, the application settles pending commits: a
// deferred show is built in time to be in that frame.
void buildBeforeNextFrame()
{
    State &s = state();
    if (!s.build) {
        s.build = std::make_unique<CommitScheduler>(qApp, [] {
            // Unless the show was taken back meanwhile.
            const Deferred &asked = state().deferred;
            if (asked.on && asked.screen)
                (void)BusyIndicatorManager::overlay();
        });
    }
    s.build->invalidate();
}
} // namespace

QTXBusyIndicBlocker *BusyIndicatorManager::overlay()
{
    State &s = state();
    if (!s.overlay) {
        s.overlay = new QTXBusyIndicBlocker;
        // Kept for the process; the application object takes it down at exit.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, s.overlay, &QObject::deleteLater);
        const Deferred asked = std::exchange(s.deferred, {});
        // As the shows would have left it: the text shown, then an empty message that keeps it.
        if (!asked.text.isEmpty()) {
            s.overlay->setMsgTxt(asked.text);
            s.overlay->validateNow();
        }
        if (asked.lastMessageEmpty)
            s.overlay->setMsgTxt(QString());
        if (asked.screen)
            s.overlay->attach(asked.screen);
        s.overlay->setIsOn(asked.on);
        s.overlay->validateNow();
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
    if (!s.overlay)
        return s.deferred.on && s.host && s.deferred.screen == s.host;
    return s.host && s.overlay->isAttachedTo(s.host) && s.overlay->isOn();
}

void BusyIndicatorManager::showBusyIndic(const QString &message, QTXMobileView *screen)
{
    State &s = state();
    if (screen) {
        s.host = screen;
        s.onGoneScreen = false;
    }
    if (!s.overlay) {
        Deferred &asked = s.deferred;
        if (!message.isEmpty())
            asked.text = message;
        asked.lastMessageEmpty = message.isEmpty();
        if (screen)
            asked.screen = screen;
        asked.on = true;
        // Nothing to build until there is a screen to show it on.
        if (asked.screen)
            buildBeforeNextFrame();
        return;
    }
    QTXBusyIndicBlocker *o = s.overlay;
    o->setMsgTxt(message);
    if (screen)
        o->attach(screen);
    o->setIsOn(true);
    o->validateNow();
}

void BusyIndicatorManager::hideBusyIndic()
{
    State &s = state();
    if (!s.overlay) {
        Deferred &asked = s.deferred;
        if (s.host && asked.screen == s.host) {
            asked.on = false;
            asked.screen = nullptr;
        } else if (s.onGoneScreen) {
            s.onGoneScreen = false;
            asked.on = false;
        }
        return;
    }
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
    if (!screen)
        return;
    if (!s.overlay) {
        if (s.deferred.screen == screen) {
            s.deferred.screen = nullptr;
            s.onGoneScreen = true;
        }
        return;
    }
    if (s.overlay->parentWidget() != screen)
        return;
    s.overlay->detach();
    s.onGoneScreen = true;
}

} // namespace qtx
