#pragma once

#include "platform/ui/StyleRegistry.h"
#include "shell/widgets/Zorvik.h"

#include <QDir>
#include <QImage>
#include <QWidget>

namespace qtx::test {

// The shell's tests run with the application's own fonts and style rules at
// a chosen density class.
inline void useApplicationStyles(int densityClass = 160)
{
    Zorvik::installStyles(densityClass);
    StyleRegistry::instance().setDensityClass(densityClass);
}

// The widget as it is drawn, for pixel checks.
inline QImage rendered(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Keeps a rendering for a person to look at, beside the build.
inline void keepScreenshot(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("QTX_BINARY_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir + QStringLiteral("/screenshots"));
    image.save(dir + QStringLiteral("/screenshots/") + name + QStringLiteral(".png"));
}

// Colours match within a small tolerance, for anti-aliased and blended pixels.
inline bool near(QRgb a, QRgb b, int tolerance = 6)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace qtx::test
