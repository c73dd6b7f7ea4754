#pragma once

#include <QString>

class QWidget;

namespace qtx {

class QTXBusyIndicBlocker;
class QTXMobileView;

// The one busy overlay of the process and the screen it was last added to.
class BusyIndicatorManager
{
public:
    // With a screen the overlay moves there; without one it stays wherever it is.
    static void showBusyIndic(const QString &message, QTXMobileView *screen = nullptr);
    // Removes the overlay only from the screen that last received it.
    static void hideBusyIndic();
    static void updateStatus(const QString &message);

    [[nodiscard]] static QTXBusyIndicBlocker *overlay();
    [[nodiscard]] static QTXMobileView *hostScreen();
    // The overlay is shown on a live screen right now.
    [[nodiscard]] static bool isVisibleOnScreen();

    // A screen going away hands the overlay back so it outlives the screen;
    // the overlay still counts as on that screen until it is hidden or moved.
    static void screenDestroyed(QTXMobileView *screen);
};

} // namespace qtx
