#pragma once

#include "platform/ui/ApplicationStyles.h"
#include "platform/ui/StyleRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <cmath>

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

// How far the strongest pixel of the area stands out of the area's ground
// (its most common colour), as the contrast ratio of their luminances: 1 for
// a blank area, 21 for black on white. A picture a person can make out on
// its ground reaches 2 at the least; a white picture on light grey stays near 1.5.
inline double standOut(const QImage &image, const QRect &area)
{
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const QRect inside = area & image.rect();
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    const double groundLuminance = luminance(ground);
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double l = luminance(it.key());
        best = qMax(best, (qMax(l, groundLuminance) + 0.05) / (qMin(l, groundLuminance) + 0.05));
    }
    return best;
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

// The offscreen platform cannot size a top-level window to its hints and
// says so whenever a dialog (a pane's message box) fixes its size; that
// says nothing of the code under test, so only that line is dropped from
// the test log. Installed once per process.
inline void dropOffscreenSizeHintNotice()
{
    static QtMessageHandler previous = nullptr;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type == QtWarningMsg
                && message == QLatin1StringView("This plugin does not support propagateSizeHints()"))
                return;
            previous(type, context, message);
        });
}

} // namespace qtx::test
