#pragma once

#include "platform/ui/StyleRegistry.h"
#include "shell/widgets/Zorvik.h"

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

} // namespace qtx::test
