#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

namespace qtx {

// The application's icons: SVG sources drawn at density class 160 and
// rendered once per density class, so a picture is as sharp on a phone of
// class 480 as on a desktop. Screens name a style; the style's "iconUp" (or
// another image style) names the picture.
class EmbeddedIcons
{
public:
    // The picture for the class, design size × class / 160; a null pixmap for an unknown name.
    [[nodiscard]] static QPixmap pixmap(const QString &name, int densityClass);
    // The same picture in a screen's own pixels at the pixel ratio: its size in layout pixels is
    // unchanged, and a screen of ratio 2 or 3 is not handed a picture it must enlarge and blur.
    [[nodiscard]] static QPixmap pixmap(const QString &name, int densityClass, qreal pixelRatio);
    // The picture for the current density class of the style rules.
    [[nodiscard]] static QPixmap pixmap(const QString &name);
    [[nodiscard]] static QStringList names();

    // Pictures that point along the line of reading (back, next, the list
    // chevrons, a drop-down's arrow): a right-to-left screen shows them mirrored.
    [[nodiscard]] static bool pointsAlongLine(const QString &name);
    // The picture named `name` as a widget of the direction shows it.
    [[nodiscard]] static QPixmap forDirection(
        const QPixmap &picture, const QString &name, Qt::LayoutDirection direction);
};

} // namespace qtx
