/*
 * Paints a column's header as a vertical gradient inside a themed border, then leaves the title to
 * drawTitle().
 */
#include "calendar/widgets/OutlookColumnHeaderRenderer.h"

#include "calendar/widgets/DesktopCalendar.h"

#include <QLinearGradient>
#include <QPainter>

namespace qtx {

void OutlookColumnHeaderRenderer::draw(QPainter &painter, const QRectF &rect, const QString &title,
    const QColor &colour, const DesktopCalendar &calendar) const
{
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, QColor(TOP));
    // Going through rgb() drops the colour's alpha, so a column's own colour ends opaque.
    fill.setColorAt(1, colour.isValid() ? QColor(colour.rgb()) : QColor(0, 0, 0, 0));
    painter.setPen(calendar.theme().dayHeaderBorder);
    painter.setBrush(fill);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    drawTitle(painter, rect, title);
}

} // namespace qtx
