/*
 * Paints a calendar item and supplies its text and minimum height. draw() lays down the rounded
 * fill and outline, then the text, then the resize handle, so the handle lies on top. The fill's
 * lower colour comes from bottomColour(), and text() hands out the fonts made in the constructor.
 */
#include "calendar/widgets/OutlookItemRenderer.h"

#include "calendar/widgets/DesktopCalendar.h"
#include "calendar/widgets/OutlookCalendarResizeButton.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QFont itemFont(int pixels, bool bold)
{
    QFont font;
    font.setFamilies({u"Segoe UI"_s, u"Calibri"_s, u"Arial"_s, u"Tahoma"_s});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
} // namespace

OutlookItemRenderer::OutlookItemRenderer()
    : m_titleFont(itemFont(12, true))
    , m_labelFont(itemFont(11, false))
    , m_titleLineHeight(QFontMetricsF(m_titleFont).height())
{
    setResizeHandleRenderer(std::make_unique<OutlookCalendarResizeButton>());
}

QColor OutlookItemRenderer::bottomColour(const QtxCalendarObject &item)
{
    QRgb colour = LIVE_VISIT;
    if (!item.auditIsLive)
        colour = NOT_LIVE_VISIT;
    // An activity is grey whatever else it says.
    if (item.isActivity)
        colour = ACTIVITY;
    return QColor(colour);
}

double OutlookItemRenderer::minimumHeight(
    const DesktopItemState &state, const DesktopCalendar &calendar) const
{
    // An item that can't be resized still gets 2 pixels in place of the handle, which makes its
    // minimum 17.
    return MIN_ITEM_HEIGHT + (state.resizable ? calendar.theme().resizeHandleHeight : 2);
}

DesktopItemRenderer::Text OutlookItemRenderer::text(const QtxCalendarObject &item) const
{
    Text text;
    text.firstFont = m_titleFont;
    text.secondFont = m_labelFont;
    text.first = item.title.isEmpty() ? item.label + u" TITLE "_s : item.title;
    text.second = item.label;
    return text;
}

void OutlookItemRenderer::draw(QPainter &painter, const QRectF &placed, const QtxCalendarObject &item,
    const DesktopItemState &state, const DesktopCalendar &calendar) const
{
    if (placed.width() <= 0)
        return;
    const QRectF rect = paintedRect(placed, state, calendar);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, QColor(TOP));
    fill.setColorAt(1, bottomColour(item));
    // Selection turns the outline black and thick; the pointer alone only thickens it.
    QPen outline(
        state.selected ? QColor(Qt::black) : QColor(OUTLINE), state.selected || state.pointerOver ? 2 : 1);
    painter.setPen(outline);
    painter.setBrush(fill);
    // Half the pen's width, 0.5 or 1, because the stroke is centred on its path and would
    // otherwise spill out of the item.
    const double inset = outline.widthF() / 2;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), 8, 8);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A month's one-line item keeps its text within its line.
    const double top = std::clamp((rect.height() - m_titleLineHeight) / 2, 0.0, 5.0);
    drawText(painter, rect.adjusted(5, top, -2, -1), item);
    drawHandle(painter, rect, state, calendar);
}

} // namespace qtx
