#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>

class QPainter;

namespace qtx {

// The freehand layer of the annotation surfaces: straight segments drawn
// onto a transparent bitmap of the surface's size, fully opaque with round
// ends; width 0 is the thinnest line, one pixel. Segments stay until the
// layer is cleared; a resize keeps what was drawn at its place.
class StrokeLayer
{
public:
    void resize(const QSize &size);
    void drawSegment(const QPointF &from, const QPointF &to, int width, QRgb colour);
    void clear();
    void paint(QPainter &painter) const;

    [[nodiscard]] const QImage &image() const { return m_image; }
    [[nodiscard]] const QList<QLineF> &segments() const { return m_segments; }

private:
    QImage m_image;
    QList<QLineF> m_segments;
};

} // namespace qtx
