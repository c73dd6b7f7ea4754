/*
 * Draws a desktop day cell in layers: hatched bands for blocked times, then the inherited content,
 * then an outline if the day is today. Bands appear only in unstacked time views with a
 * blocked-time function set.
 */
#include "calendar/widgets/OutlookCalendarDayCellRenderer.h"

#include "calendar/BlackoutBands.h"
#include "calendar/widgets/DesktopCalendar.h"

#include <QPainter>

namespace qtx {

OutlookCalendarDayCellRenderer::OutlookCalendarDayCellRenderer()
{
    m_paintsInvalidRanges = false;
}

const QImage &OutlookCalendarDayCellRenderer::invalidRangeTile()
{
    // Built on first use and then shared. The modulo wraps the second diagonal, so row 2 has
    // pixels at 5 and 1 and the tiles join without a seam.
    static const QImage tile = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(0xD9D9D9));
        for (int i = 0; i < 8; ++i) {
            image.setPixelColor(i, 7 - i, QColor(0x7F7F7F));
            image.setPixelColor((i + 4) % 8, 7 - i, QColor(0xA6A6A6));
        }
        return image;
    }();
    return tile;
}

void OutlookCalendarDayCellRenderer::draw(
    QPainter &painter, const QRectF &rect, const DesktopDay &day, const DesktopCalendar &calendar) const
{
    if (!day.isMonthView && !calendar.isStackedEvents() && calendar.hasBlockedTimeFunction()) {
        const QList<BlackoutBands::Band> bands = BlackoutBands::bands(
            calendar.blockedTimes(day.date), calendar.startHour(), calendar.endHour(), calendar.hourHeight());
        if (!bands.isEmpty()) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            // Anchoring the pattern to the cell keeps the hatch aligned between its bands; restore
            // then undoes this before the content is drawn.
            painter.setBrushOrigin(rect.topLeft());
            const QBrush tile(invalidRangeTile());
            for (const BlackoutBands::Band &band : bands)
                painter.fillRect(QRectF(rect.left(), rect.top() + band.top, rect.width(), band.height), tile);
            painter.restore();
        }
    }
    drawContent(painter, rect, day, calendar);
    if (day.isToday) {
        painter.setPen(QPen(QColor(TODAY_OUTLINE), 2));
        painter.setBrush(Qt::NoBrush);
        // The 2 pixel pen is centred on the path, so an inset of 1 keeps it inside the cell.
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
}

} // namespace qtx
