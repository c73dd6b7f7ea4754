/*
 * Keeps each stroke twice, as pixels in a bitmap that paint copies out and as a line in a list;
 * resize carries over only the pixels, while clear empties both.
 */
#include "answers/widgets/StrokeLayer.h"

#include <QPainter>

namespace qtx {

void StrokeLayer::resize(const QSize &size)
{
    // An empty size leaves the bitmap and its strokes as they were.
    if (size == m_image.size() || size.isEmpty())
        return;
    QImage grown(size, QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!m_image.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, m_image);
    }
    m_image = grown;
}

void StrokeLayer::drawSegment(const QPointF &from, const QPointF &to, int width, QRgb colour)
{
    m_segments.append(QLineF(from, to));
    if (m_image.isNull())
        return;
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing);
    // The mask overrides the colour's alpha, so 0x00FF0000 draws as 0xFFFF0000; a negative width
    // becomes 0.
    p.setPen(
        QPen(QColor(QRgb(colour | 0xFF000000)), qMax(0, width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (from == to)
        p.drawPoint(from);
    else
        p.drawLine(from, to);
}

void StrokeLayer::clear()
{
    m_segments.clear();
    m_image.fill(Qt::transparent);
}

void StrokeLayer::paint(QPainter &painter) const
{
    if (!m_image.isNull())
        painter.drawImage(0, 0, m_image);
}

} // namespace qtx
