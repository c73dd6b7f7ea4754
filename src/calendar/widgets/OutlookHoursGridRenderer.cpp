/*
 * Lays out and paints the column of hours. labels() works out text, font and place from the
 * column's own origin, and draw() shifts them to the rectangle it is given. The strip and field go
 * down first, then the labels, and the hour lines last.
 */
#include "calendar/widgets/OutlookHoursGridRenderer.h"

#include "calendar/widgets/DesktopCalendar.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

QList<DesktopHoursGridRenderer::Label> OutlookHoursGridRenderer::labels(
    const DesktopCalendar &calendar, double width) const
{
    QFont hourFont;
    hourFont.setFamilies({u"Segoe UI"_s, u"Calibri"_s, u"Arial"_s, u"Tahoma"_s});
    hourFont.setPixelSize(18);
    hourFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    QFont zeroFont = hourFont;
    zeroFont.setPixelSize(12);
    zeroFont.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    QList<Label> result;
    // The end hour is left out: 8 to 18 gives labels 08 to 17.
    for (int hour = calendar.startHour(); hour < calendar.endHour(); ++hour) {
        const double y = (hour - calendar.startHour()) * calendar.hourHeight();
        // Both boxes count back from the right edge: at width 60 the hour starts at 20 and its
        // zeros at 42.
        result.append({u"%1"_s.arg(hour, 2, 10, QLatin1Char('0')), QRectF(width - 40, y, 24, 24), hourFont,
            QColor(LINES)});
        result.append({u"00"_s, QRectF(width - 18, y, 18, 20), zeroFont, QColor(LINES)});
    }
    return result;
}

void OutlookHoursGridRenderer::draw(
    QPainter &painter, const QRectF &rect, const DesktopCalendar &calendar) const
{
    const double height = calendar.visibleHours() * calendar.hourHeight();
    const double gridWidth = calendar.theme().hoursGridWidth;
    painter.setPen(QColor(LINES));
    painter.setBrush(QColor(STRIP));
    painter.drawRect(QRectF(rect.left(), rect.top(), STRIP_WIDTH, height - 1));
    painter.setBrush(QColor(FIELD));
    // With a grid width of 60 the field runs from 11 to 59, so its right border takes the last
    // pixel column.
    painter.drawRect(
        QRectF(rect.left() + STRIP_WIDTH + 1, rect.top(), gridWidth - STRIP_WIDTH - 2, height - 1));
    for (const Label &label : labels(calendar, rect.width())) {
        painter.setFont(label.font);
        painter.setPen(label.colour);
        painter.drawText(label.rect.translated(rect.topLeft()), Qt::AlignLeft | Qt::AlignTop, label.text);
    }
    painter.setPen(QColor(LINES));
    // Each visible hour gets a line at its top; the last has none at its bottom.
    for (int i = 0; i < calendar.visibleHours(); ++i) {
        const double y = rect.top() + i * calendar.hourHeight();
        painter.drawLine(QPointF(rect.left() + 17, y), QPointF(rect.left() + gridWidth - 6, y));
    }
}

} // namespace qtx
