#pragma once

#include <QString>
#include <QtGlobal>

class QLabel;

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

    // The label's text starts at the start edge of its line in the label's
    // direction, now and after every change of direction. A plain label aligns
    // by its text's own direction, which would put a Latin name or a number in a
    // Hebrew screen at the left.
    static void alignLeading(QLabel *label, Qt::Alignment vertical = Qt::AlignVCenter);
};

} // namespace qtx
