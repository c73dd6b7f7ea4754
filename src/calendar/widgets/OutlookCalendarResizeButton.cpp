/*
 * Fills the handle's rectangle with fully transparent white, which normally leaves what lies
 * beneath visible.
 */
#include "calendar/widgets/OutlookCalendarResizeButton.h"

#include <QPainter>

namespace qtx {

void OutlookCalendarResizeButton::draw(QPainter &painter, const QRectF &rect) const
{
    painter.fillRect(rect, QColor(255, 255, 255, 0));
}

} // namespace qtx
