/*
 * Paints one day's header cell in layers, each over the last: fill and border, gradient band,
 * today's outline, then the day number and the weekday's name. The fill and border colours come
 * from the calendar's theme, the band's from the class's own constants. A day without a valid date
 * gets the shapes but no text.
 */
#include "calendar/widgets/OutlookCalendarDayHeaderRenderer.h"

#include "calendar/widgets/DesktopCalendar.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

void OutlookCalendarDayHeaderRenderer::draw(
    QPainter &painter, const QRectF &rect, const DesktopDay &day, const DesktopCalendar &calendar) const
{
    const DesktopCalendarTheme &theme = calendar.theme();
    // A thin outline falls one pixel beyond a rectangle's width and height, so a cell 100 wide is
    // outlined at 99 to stay inside itself.
    const QRectF outline = rect.adjusted(0, 0, -1, -1);
    painter.setPen(theme.dayHeaderBorder);
    // Inactive is tested before today: an inactive today gets the inactive fill, yet still the
    // orange band and outline below.
    painter.setBrush(!day.isActive ? theme.inactiveDayHeader
            : day.isToday          ? theme.todayDayHeader
                                   : theme.dayHeader);
    painter.drawRect(outline);
    QLinearGradient band(rect.topLeft(), QPointF(rect.left(), rect.top() + BAND_HEIGHT));
    band.setColorAt(0, QColor(day.isToday ? TODAY_TOP : BAND_TOP));
    band.setColorAt(1, QColor(day.isToday ? TODAY_BOTTOM : BAND_BOTTOM));
    painter.setBrush(band);
    painter.drawRect(QRectF(outline.left(), outline.top(), outline.width(), BAND_HEIGHT));
    if (day.isToday) {
        painter.setPen(QPen(QColor(TODAY_BOTTOM), 2));
        painter.setBrush(Qt::NoBrush);
        // A two-pixel pen is centred on its path, so moving in by one keeps the whole stroke
        // inside the cell.
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
    if (!day.date.isValid())
        return;
    QFont letters;
    letters.setFamilies({u"Calibri"_s, u"Arial"_s, u"Tahoma"_s});
    letters.setPixelSize(12);
    QFont number = letters;
    number.setBold(true);
    const QString numberText = dayNumberText(day.date);
    const QFontMetricsF numberMetrics(number);
    painter.setPen(Qt::black);
    painter.setFont(number);
    // The day number sits in the band's corner, the weekday's name below the band.
    painter.drawText(QRectF(rect.left() + 1, rect.top() - 2, numberMetrics.horizontalAdvance(numberText) + 2,
                         numberMetrics.height()),
        Qt::AlignLeft | Qt::AlignTop, numberText);
    painter.setFont(letters);
    const QFontMetricsF letterMetrics(letters);
    const QString name = QLocale().dayName(day.date.dayOfWeek(), QLocale::LongFormat);
    // Eliding to four pixels less than the cell leaves the centred name about two on each side.
    painter.drawText(QRectF(rect.left(), rect.top() + BAND_HEIGHT, rect.width(), rect.height() - BAND_HEIGHT),
        Qt::AlignHCenter | Qt::AlignVCenter,
        letterMetrics.elidedText(name, Qt::ElideRight, rect.width() - 4));
}

} // namespace qtx
