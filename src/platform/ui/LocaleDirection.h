#pragma once

#include <QString>
#include <QtGlobal>

namespace qtx {

// The application reads in the direction of the first locale of its chain: a
// right-to-left language mirrors every screen, any other turns it back, at once
// and without a restart.
class LocaleDirection
{
public:
    [[nodiscard]] static Qt::LayoutDirection of(const QString &locale);

    // Sets the application's direction for the locale and lays out again what
    // is already shown; true when the direction changed.
    static bool follow(const QString &locale);
};

} // namespace qtx
