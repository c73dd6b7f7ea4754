#pragma once

#include "shell/widgets/ZorvikMobileApp.h"

class QScreen;

namespace qtx {

// The main application class: it starts at once (log file, database
// opening), then chooses the density class from the screen before anything
// is laid out and installs the embedded fonts and the style rules, once per
// process.
class Zorvik : public ZorvikMobileApp
{
    Q_OBJECT

public:
    Zorvik(Database *db, DatabaseResponder *responder, QWidget *parent = nullptr);

    // The class for the screen, from its density and width in device-independent pixels;
    // QTX_SCREEN_DPI and QTX_SCREEN_WIDTH override what the screen reports.
    [[nodiscard]] static int densityClassFor(const QScreen *screen);
    // Fonts, styles and the density class; later calls do nothing.
    static void installStyles(int densityClass);
};

} // namespace qtx
