#include "shell/widgets/Zorvik.h"

#include "platform/ui/ApplicationStyles.h"
#include "shell/QTXMobileDpiProvider.h"

#include <QGuiApplication>
#include <QScreen>

namespace qtx {

Zorvik::Zorvik(Database *db, DatabaseResponder *responder, QWidget *parent)
    : ZorvikMobileApp(db, responder, parent)
{
    // Started first: the database opens on its writer thread while the fonts
    // and the style rules are installed and the window is built.
    start();
    installStyles(densityClassFor(QGuiApplication::primaryScreen()));
    // Qt resizes the window to the area the soft keyboard leaves on the mobile platforms.
}

int Zorvik::densityClassFor(const QScreen *screen)
{
    // Qt lays widgets out in device-independent pixels and already scales them by the
    // screen's pixel ratio, so the table is read with the density and width in those
    // pixels; a class taken from physical pixels would scale a high-density screen twice.
    const double ratio = screen ? qMax(1.0, screen->devicePixelRatio()) : 1.0;
    bool ok = false;
    double dpi = qEnvironmentVariable("QTX_SCREEN_DPI").toDouble(&ok);
    if (!ok)
        dpi = screen ? screen->physicalDotsPerInch() / ratio : 160;
    int width = qEnvironmentVariable("QTX_SCREEN_WIDTH").toInt(&ok);
    if (!ok)
        width = screen ? screen->geometry().width() : 1024;
    return QTXMobileDpiProvider::runtimeDPI(dpi, width);
}

void Zorvik::installStyles(int densityClass)
{
    ApplicationStyles::install(densityClass);
}

} // namespace qtx

#include "moc_Zorvik.cpp"
