#pragma once

#include "platform/ui/ApplicationStyles.h"
#include "platform/ui/StyleRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QSize>
#include <QTest>
#include <QWidget>

namespace qtx::test {

// Widget tests run with the application's own fonts and style rules at
// a chosen density class.
inline void useApplicationStyles(int densityClass = 160)
{
    ApplicationStyles::install(densityClass);
    StyleRegistry::instance().setDensityClass(densityClass);
}

// Sets a density class for one scope; the widget tests' 160 comes back after.
class DensityScope
{
public:
    explicit DensityScope(int densityClass) { StyleRegistry::instance().setDensityClass(densityClass); }
    ~DensityScope() { StyleRegistry::instance().setDensityClass(160); }
    DensityScope(const DensityScope &) = delete;
    DensityScope &operator=(const DensityScope &) = delete;
};

// The columns "size" and "density" with a phone and a tablet, the two screens
// a rendering is looked at on.
inline void addPhoneAndTabletRows()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("density");
    QTest::newRow("phone") << QSize(720, 1280) << 320;
    QTest::newRow("tablet") << QSize(1024, 768) << 160;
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

// Types the text one key event per code point, as a keyboard sends a
// character outside the basic plane.
inline void typeText(QWidget *widget, const QString &text)
{
    for (char32_t ucs : text.toUcs4()) {
        const QString character = QString::fromUcs4(&ucs, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QCoreApplication::sendEvent(widget, &release);
    }
}

} // namespace qtx::test
