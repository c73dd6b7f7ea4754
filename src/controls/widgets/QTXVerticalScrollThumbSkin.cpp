/*
 * Turns a thumb rectangle into a padded bar with round ends and paints it, leaving the painter's
 * state as it was.
 */
#include "controls/widgets/QTXVerticalScrollThumbSkin.h"

#include <QPainter>
#include <QPainterPath>

namespace qtx {

QTXVerticalScrollThumbSkin::QTXVerticalScrollThumbSkin(int densityClass)
{
    if (densityClass == 320) {
        m_rightPadding = 5;
        m_verticalPadding = 4;
    } else if (densityClass == 240) {
        m_rightPadding = 4;
        m_verticalPadding = 3;
    }
}

QRectF QTXVerticalScrollThumbSkin::barRect(double w, double h) const
{
    // For class 320, a thumb 12 wide and 60 high gives a bar 7 wide and 52 high at (0.5, 4.5). The
    // half pixel centres the 1 pixel outline on whole pixels.
    const double t = w - m_rightPadding;
    return {0.5, m_verticalPadding + 0.5, t, h - 2.0 * m_verticalPadding};
}

void QTXVerticalScrollThumbSkin::draw(QPainter &painter, const QRectF &thumb) const
{
    const QRectF bar = barRect(thumb.width(), thumb.height()).translated(thumb.topLeft());
    // Paddings can use up a small thumb entirely; then nothing is drawn.
    if (bar.width() <= 0 || bar.height() <= 0)
        return;
    const double t = bar.width();
    QPainterPath path;
    path.addRoundedRect(bar, t / 2, t / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0xCBCBCB), 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(QColor(0x8B8B8B));
    painter.drawPath(path);
    painter.restore();
}

} // namespace qtx
