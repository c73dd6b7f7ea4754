#include "shell/widgets/Zorvik.h"

#include "platform/ui/EmbeddedFonts.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/QTXMobileDpiProvider.h"

#include <QGuiApplication>
#include <QScreen>

namespace qtx {

Zorvik::Zorvik(Database *db, DatabaseResponder *responder, QWidget *parent)
    : ZorvikMobileApp(db, responder, parent)
{
    installStyles(densityClassFor(QGuiApplication::primaryScreen()));
    // Qt resizes the window to the area the soft keyboard leaves on the mobile platforms.
}

int Zorvik::densityClassFor(const QScreen *screen)
{
    bool ok = false;
    double dpi = qEnvironmentVariable("QTX_SCREEN_DPI").toDouble(&ok);
    if (!ok)
        dpi = screen ? screen->physicalDotsPerInch() : 160;
    int width = qEnvironmentVariable("QTX_SCREEN_WIDTH").toInt(&ok);
    if (!ok)
        width = screen ? qRound(screen->geometry().width() * screen->devicePixelRatio()) : 1024;
    return QTXMobileDpiProvider::runtimeDPI(dpi, width);
}

void Zorvik::installStyles(int densityClass)
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    EmbeddedFonts::registerFonts();
    StyleRegistry &styles = StyleRegistry::instance();
    styles.loadApplicationStyles();
    styles.setDensityClass(densityClass);
}

} // namespace qtx
