/*
 * Paints an item in two passes inside a saved painter state: draw calls the virtual
 * drawBackground, then lays the text lines over it from the top down. The base background is a
 * flat outlined box; the subclass puts a rounded gradient in its place, with bottomColour choosing
 * the lower colour. No state is kept between calls.
 */
#include "calendar/widgets/CalendarItemRenderer.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace qtx {

void CalendarItemRenderer::draw(QPainter &painter, const QRectF &rect, const QtxCalendarObject &item,
    CalendarLayout::Mode mode, double fontPixels) const
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.save();
    drawBackground(painter, rect, item, mode);
    QFont font = painter.font();
    // Eight pixels is the floor, so a size that rounds to zero still gives setPixelSize a valid
    // value.
    font.setPixelSize(std::max(8, qRound(fontPixels)));
    painter.setFont(font);
    painter.setPen(QColor(0x222222));
    const QFontMetricsF metrics(font);
    const QRectF textArea = rect.adjusted(4, 1, -4, -1);
    const QString time = QLocale().toString(item.startTime.toLocalTime().time(), u"HH:mm"_s);
    QStringList lines;
    if (mode == CalendarLayout::Mode::Month) {
        lines.append(time + u' ' + item.title);
    } else {
        lines.append(time + u' ' + item.title);
        lines.append(item.label.split(u'\n'));
    }
    painter.setClipRect(textArea);
    double y = textArea.top();
    for (const QString &line : std::as_const(lines)) {
        // The first line is drawn even when it is too tall; later ones must fit, give or take one
        // pixel. In a text area 28 high, lines of 14 fit twice, and the third, ending at 42, stops
        // the loop.
        if (y + metrics.height() > textArea.bottom() + 1 && y > textArea.top())
            break;
        const QString shown = metrics.elidedText(line, Qt::ElideRight, textArea.width());
        painter.drawText(QRectF(textArea.left(), y, textArea.width(), metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, shown);
        y += metrics.height();
    }
    painter.restore();
}

void CalendarItemRenderer::drawBackground(
    QPainter &painter, const QRectF &rect, const QtxCalendarObject &item, CalendarLayout::Mode) const
{
    painter.fillRect(rect, item.isActivity ? QColor(0xDDDDDD) : QColor(0xDDE8F5));
    painter.setPen(QColor(0x8899AA));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

QColor QTXMobileCalendarItemRenderer::bottomColour(const QtxCalendarObject &item)
{
    // Tested first, so auditIsLive counts for visits alone.
    if (item.isActivity)
        return QColor(ACTIVITY);
    if (!item.auditIsLive)
        return QColor(NOT_LIVE_VISIT);
    return QColor(LIVE_VISIT);
}

void QTXMobileCalendarItemRenderer::drawBackground(
    QPainter &painter, const QRectF &rect, const QtxCalendarObject &item, CalendarLayout::Mode) const
{
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, QColor(0xFFFFFF));
    fill.setColorAt(1, bottomColour(item));
    QPainterPath shape;
    // Half the shorter side caps the radius: a rectangle 10 high gets 5, not 8.
    const double radius = std::min({8.0, rect.width() / 2, rect.height() / 2});
    shape.addRoundedRect(rect, radius, radius);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(shape, fill);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace qtx
