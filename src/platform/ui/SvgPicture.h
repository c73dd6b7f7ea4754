#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace qtx {

// An SVG drawing read through the toolkit's image plugin for SVG, so the
// process loads the SVG library only when a picture is first drawn at run
// time. The pictures of the first screens come drawn ahead as PNG files kept
// beside their SVGs (drawn by qtx-predraw with this same code, so both give
// the same pixels; the draw-icons build target redraws them after an SVG
// changes, and tst_EmbeddedIcons fails on one that no longer matches).
class SvgPicture
{
public:
    // The size the drawing declares; empty when the file is no readable SVG
    // or the plugin is missing (the problem is then in *problem).
    [[nodiscard]] static QSize defaultSize(const QString &path, QString *problem = nullptr);
    // The drawing scaled to fill size, antialiased, on transparent pixels; a
    // null image, and the problem, when it cannot be drawn.
    [[nodiscard]] static QImage draw(const QString &path, const QSize &size, QString *problem = nullptr);
    // The same at the size sizeFor gives for the declared size, the file read once.
    [[nodiscard]] static QImage draw(
        const QString &path, const std::function<QSize(const QSize &)> &sizeFor, QString *problem = nullptr);
    // An icon's size in pixels at a density class: its design size (class 160) × class / 160.
    [[nodiscard]] static QSize sizeForDensity(const QSize &designSize, int densityClass);
    // The file name of a picture drawn ahead for a density class (or, for
    // the application icon, a side), as qtx-predraw writes it (NAME@KEY.png)...
    [[nodiscard]] static QString drawnAheadName(const QString &svgPath, int sizeKey);
    // ...and where it lives among the resources: in "drawn" next to its SVG.
    [[nodiscard]] static QString drawnAheadPath(const QString &svgPath, int sizeKey);
    // That picture, or a null image when none was drawn ahead for the key
    // (or what is there is not a whole PNG).
    [[nodiscard]] static QImage drawnAhead(const QString &svgPath, int sizeKey);
    // Its size, read from its header; empty when none was drawn ahead.
    [[nodiscard]] static QSize drawnAheadSize(const QString &svgPath, int sizeKey);
};

} // namespace qtx
