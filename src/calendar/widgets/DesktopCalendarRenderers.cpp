/*
 * Draws the calendar's items, day cells, headers and hours bar in their plain look, and works out
 * the geometry that belongs to the drawing. An item goes from its placed rectangle to a painted
 * one, and its text and resize handle are laid out in that painted one. Time becomes height by one
 * rule throughout: hours past the calendar's start hour times the hour height, which keeps hour
 * lines, labels, selection and the current time aligned. The day cell also runs that rule
 * backwards to turn a point into a time. Settings are read from the calendar at each call.
 */
#include "calendar/widgets/DesktopCalendarRenderers.h"

#include "calendar/BlackoutBands.h"
#include "calendar/widgets/DesktopCalendar.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace qtx {

void DesktopResizeHandleRenderer::draw(QPainter &painter, const QRectF &rect) const
{
    // The pen stays changed afterwards; drawHandle saves and restores the painter around this
    // call. The lines are 12 and 8 pixels long whatever the size of the rectangle, which only
    // gives their centre.
    painter.setPen(QColor(0x808080));
    const double middle = rect.center().y();
    const double x = rect.center().x();
    painter.drawLine(QPointF(x - 6, middle - 1), QPointF(x + 6, middle - 1));
    painter.drawLine(QPointF(x - 4, middle + 1), QPointF(x + 4, middle + 1));
}

DesktopItemRenderer::DesktopItemRenderer()
    : m_handle(std::make_unique<DesktopResizeHandleRenderer>())
{ }

DesktopItemRenderer::~DesktopItemRenderer() = default;

void DesktopItemRenderer::setResizeHandleRenderer(std::unique_ptr<DesktopResizeHandleRenderer> renderer)
{
    // A null renderer is ignored, so m_handle always points at something; drawHandle and
    // resizeHandleRenderer dereference it without a check.
    if (renderer)
        m_handle = std::move(renderer);
}

double DesktopItemRenderer::minimumHeight(const DesktopItemState &, const DesktopCalendar &) const
{
    return CalendarLayout::MIN_ITEM_HEIGHT;
}

QRectF DesktopItemRenderer::paintedRect(
    const QRectF &placed, const DesktopItemState &state, const DesktopCalendar &calendar) const
{
    QRectF rect = placed;
    const double minimum = minimumHeight(state, calendar);
    // Only the bottom edge moves, so the top still marks the start time, while a very short item
    // may reach below its end time.
    if (state.timeView && !state.allDay && rect.height() < minimum)
        rect.setHeight(minimum);
    return rect;
}

QRectF DesktopItemRenderer::handleRect(
    const QRectF &painted, const DesktopItemState &state, const DesktopCalendar &calendar) const
{
    // Expects the rectangle from paintedRect, not the placed one, or the handle of a raised item
    // would sit above its visible bottom edge.
    if (!state.resizable)
        return {};
    const DesktopCalendarTheme &theme = calendar.theme();
    // All-day items are tested first because they stretch sideways in every view. With the default
    // theme, one painted 100 by 20 at the origin gets a handle from x 94 to 100 and y 1 to 17. A
    // timed item gets a strip along its bottom, and only in the week and day views.
    if (state.allDay) {
        return QRectF(painted.right() - theme.resizeHandleWidth, painted.top() + 1, theme.resizeHandleWidth,
            painted.height() - 4);
    }
    if (!state.timeView)
        return {};
    return QRectF(painted.left(), painted.bottom() - theme.resizeHandleHeight, painted.width(),
        theme.resizeHandleHeight);
}

DesktopItemRenderer::Text DesktopItemRenderer::text(const QtxCalendarObject &item) const
{
    Text text;
    text.firstFont.setPixelSize(12);
    text.firstFont.setBold(true);
    text.secondFont.setPixelSize(11);
    // Without a title the label moves up to the first line and the second stays empty, so neither
    // the item nor its tooltip shows the label twice.
    text.first = item.title.isEmpty() ? item.label : item.title;
    text.second = item.title.isEmpty() ? QString() : item.label;
    return text;
}

QString DesktopItemRenderer::toolTip(const QtxCalendarObject &item, const DesktopCalendar &calendar) const
{
    // A function set on the calendar replaces the whole text, times included.
    if (calendar.toolTipFunction())
        return calendar.toolTipFunction()(item);
    const QLocale locale;
    const QString from = locale.toString(item.startTime.time(), QLocale::ShortFormat);
    // An item without a valid end shows its start time on both sides of the dash.
    const QString to = locale.toString(
        (item.endTime.isValid() ? item.endTime : item.startTime).time(), QLocale::ShortFormat);
    const Text lines = text(item);
    QString plain = lines.first;
    if (!lines.second.isEmpty())
        plain += u' ' + lines.second;
    // simplified() turns the line breaks of a title or label into single spaces, which keeps the
    // tooltip on one line.
    return from + u" - "_s + to + u' ' + plain.simplified();
}

void DesktopItemRenderer::drawText(QPainter &painter, const QRectF &area, const QtxCalendarObject &item) const
{
    const Text lines = text(item);
    const QFontMetricsF first(lines.firstFont);
    const QFontMetricsF second(lines.secondFont);
    // The text never leaves its item, however short the item is drawn.
    painter.save();
    // Intersecting keeps whatever clip the caller had set, so a partial repaint stays within its
    // region.
    painter.setClipRect(area, Qt::IntersectClip);
    // The guard restores the painter on the early return below as well as at the end.
    const auto restore = qScopeGuard([&painter] { painter.restore(); });
    painter.setPen(Qt::black);
    painter.setFont(lines.firstFont);
    const QRectF firstLine(area.left(), area.top(), area.width(), first.height());
    // Only the title's first line is drawn; any further lines of it are dropped.
    painter.drawText(firstLine, Qt::AlignLeft | Qt::AlignTop,
        first.elidedText(lines.first.section(u'\n', 0, 0), Qt::ElideRight, area.width()));
    // The second text is left out entirely unless at least one full line of it fits.
    if (lines.second.isEmpty() || area.height() < first.height() + second.height())
        return;
    painter.setFont(lines.secondFont);
    const QRectF rest(area.left(), firstLine.bottom(), area.width(), area.height() - first.height());
    // As many of the text's lines as the item has room for.
    const QStringList parts = lines.second.split(u'\n');
    double y = rest.top();
    for (const QString &part : parts) {
        // Half a pixel of tolerance keeps a line that misses only by fractional metrics. With an
        // area 40 high and line heights of 15 and 13, the first part ends at 28 and is drawn; the
        // next would end at 41, past 40.5, and stops the loop.
        if (y + second.height() > rest.bottom() + 0.5)
            break;
        painter.drawText(QRectF(rest.left(), y, rest.width(), second.height()), Qt::AlignLeft | Qt::AlignTop,
            second.elidedText(part, Qt::ElideRight, rest.width()));
        y += second.height();
    }
}

void DesktopItemRenderer::drawHandle(QPainter &painter, const QRectF &painted, const DesktopItemState &state,
    const DesktopCalendar &calendar) const
{
    const QRectF handle = handleRect(painted, state, calendar);
    // An empty rectangle means no handle. This also covers an all-day item 4 pixels high or less,
    // whose handle would have no height left.
    if (handle.isEmpty())
        return;
    painter.save();
    m_handle->draw(painter, handle);
    painter.restore();
}

void DesktopItemRenderer::draw(QPainter &painter, const QRectF &placed, const QtxCalendarObject &item,
    const DesktopItemState &state, const DesktopCalendar &calendar) const
{
    const QRectF rect = paintedRect(placed, state, calendar);
    painter.setPen(state.selected ? QPen(Qt::black, 2) : QPen(QColor(0x3A6EA5), 1));
    painter.setBrush(item.isActivity ? QColor(0xDDDDDD) : QColor(0xCFE0F5));
    // The half-pixel inset puts the one-pixel outline inside the item's rectangle instead of
    // astride its edge.
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    drawText(painter, rect.adjusted(3, 2, -3, -2), item);
    drawHandle(painter, rect, state, calendar);
}

void DesktopDayCellRenderer::draw(
    QPainter &painter, const QRectF &rect, const DesktopDay &day, const DesktopCalendar &calendar) const
{
    drawContent(painter, rect, day, calendar);
}

QDateTime DesktopDayCellRenderer::dateTimeAt(
    const QRectF &rect, const QPointF &point, const DesktopDay &day, const DesktopCalendar &calendar) const
{
    // A month cell has no time axis, so the point's position within it is not used.
    if (day.isMonthView)
        return QDateTime(day.date, QTime(0, 0));
    // The inverse of the placing in drawContent. With a start hour of 8 and 44 pixels per hour, a
    // point 70 pixels down gives about 575 minutes, which rounds down to 570, or 09:30.
    const double minutes = calendar.startHour() * 60 + (point.y() - rect.top()) / calendar.hourHeight() * 60;
    // The clamp keeps the result between 00:00 and 23:45, since 24:00 is not a valid QTime. It
    // holds to the day and not to the hours shown, so a point above the cell can give a time
    // before the start hour.
    const int quarter = std::clamp(
        static_cast<int>(std::floor(minutes / DesktopCalendar::QUARTER)) * DesktopCalendar::QUARTER, 0,
        24 * 60 - DesktopCalendar::QUARTER);
    return QDateTime(day.date, QTime(quarter / 60, quarter % 60));
}

void DesktopDayCellRenderer::drawContent(
    QPainter &painter, const QRectF &rect, const DesktopDay &day, const DesktopCalendar &calendar) const
{
    const DesktopCalendarTheme &theme = calendar.theme();
    // Being outside the month outranks being today.
    QColor background = !day.isActive ? theme.inactiveDayCell
        : day.isToday                 ? theme.todayDayCell
                                      : theme.dayCell;
    const bool timeView = !day.isMonthView;
    // The blocked bands must be painted before the background, which is laid over them half
    // transparent and lets them show through. A subclass that clears the flag gets a cell without
    // them.
    if (m_paintsInvalidRanges && timeView) {
        for (const BlackoutBands::Band &band : BlackoutBands::bands(calendar.blockedTimes(day.date),
                 calendar.startHour(), calendar.endHour(), calendar.hourHeight()))
            painter.fillRect(
                QRectF(rect.left(), rect.top() + band.top, rect.width(), band.height), QColor(0xC0C0C0));
    }
    // Replaces any alpha the theme's colour carries itself.
    background.setAlphaF(theme.cellBackgroundAlpha);
    painter.fillRect(rect, background);
    painter.setPen(theme.dayCellBorder);
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (day.isMonthView) {
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        // Hour lines, selection and the current time need a time axis, so a month cell ends here.
        return;
    }
    const double hour = calendar.hourHeight();
    QColor half = theme.dayCellBorder;
    half.setAlpha(90);
    for (int h = 0; h < calendar.visibleHours(); ++h) {
        const double y = rect.top() + h * hour;
        painter.setPen(theme.dayCellBorder);
        painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        painter.setPen(half);
        painter.drawLine(QPointF(rect.left(), y + hour / 2), QPointF(rect.right(), y + hour / 2));
    }
    const std::optional<CalendarRange> selection = calendar.selectedRange();
    // The selection is painted only in the column of the day it starts on. From 09:00 to 10:30,
    // with a start hour of 8 and 44 pixels per hour, it fills 44 to 110 pixels below the top.
    if (selection && selection->start.date() == day.date) {
        const double top
            = (CalendarLayout::clockMinutes(selection->start, day.date) / 60 - calendar.startHour()) * hour;
        const double bottom
            = (CalendarLayout::clockMinutes(selection->end, day.date) / 60 - calendar.startHour()) * hour;
        QColor selected = theme.mouseSelection;
        selected.setAlpha(110);
        painter.fillRect(QRectF(rect.left(), rect.top() + top, rect.width(), bottom - top), selected);
    }
    if (day.isToday) {
        const double now = (CalendarLayout::clockMinutes(QDateTime::currentDateTime(), day.date) / 60
                               - calendar.startHour())
            * hour;
        // A time before the start hour gives a negative offset and one after the end hour lands
        // below the cell; neither is drawn. The clock is read while painting, so the line moves
        // only when the cell is repainted.
        if (now >= 0 && now <= rect.height()) {
            painter.setPen(QPen(QColor(0xD03030), 1));
            painter.drawLine(QPointF(rect.left(), rect.top() + now), QPointF(rect.right(), rect.top() + now));
        }
    }
}

QString DesktopDayHeaderRenderer::dayNumberText(QDate date)
{
    if (!date.isValid())
        return {};
    return date.day() < 10 ? u' ' + QString::number(date.day()) : QString::number(date.day());
}

void DesktopDayHeaderRenderer::draw(
    QPainter &painter, const QRectF &rect, const DesktopDay &day, const DesktopCalendar &calendar) const
{
    const DesktopCalendarTheme &theme = calendar.theme();
    painter.setPen(theme.dayHeaderBorder);
    painter.setBrush(day.isToday ? theme.todayDayHeader : theme.dayHeader);
    // An outline drawn with drawRect reaches one pixel past the right and bottom, hence the
    // smaller rectangle.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    const QLocale locale;
    painter.drawText(rect, Qt::AlignCenter,
        locale.dayName(day.date.dayOfWeek(), QLocale::ShortFormat) + u' ' + QString::number(day.date.day()));
}

void DesktopColumnHeaderRenderer::drawTitle(QPainter &painter, const QRectF &rect, const QString &title) const
{
    painter.setPen(Qt::black);
    painter.drawText(rect, Qt::AlignCenter, title);
}

void DesktopColumnHeaderRenderer::draw(QPainter &painter, const QRectF &rect, const QString &title,
    const QColor &colour, const DesktopCalendar &calendar) const
{
    painter.setPen(calendar.theme().dayHeaderBorder);
    // An invalid colour marks a column without one of its own, which then looks like a day header.
    painter.setBrush(colour.isValid() ? colour : calendar.theme().dayHeader);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    drawTitle(painter, rect, title);
}

QList<DesktopHoursGridRenderer::Label> DesktopHoursGridRenderer::labels(
    const DesktopCalendar &calendar, double width) const
{
    QList<Label> result;
    QFont font;
    font.setPixelSize(11);
    for (int hour = calendar.startHour(); hour < calendar.endHour(); ++hour) {
        const double y = (hour - calendar.startHour()) * calendar.hourHeight();
        // Rectangles are relative to the top left of the hours bar, and 4 pixels stay free at the
        // right because the text is right-aligned. Hour 8 reads "08:00".
        result.append({u"%1:00"_s.arg(hour, 2, 10, QLatin1Char('0')), QRectF(0, y, width - 4, 16), font,
            QColor(0x555555)});
    }
    return result;
}

void DesktopHoursGridRenderer::drawLabels(
    QPainter &painter, const QRectF &rect, const DesktopCalendar &calendar) const
{
    // labels() is virtual, so a subclass can change texts, fonts or places and still use this
    // drawing; the shift to the bar's position happens here.
    for (const Label &label : labels(calendar, rect.width())) {
        painter.setFont(label.font);
        painter.setPen(label.colour);
        painter.drawText(label.rect.translated(rect.topLeft()), Qt::AlignRight | Qt::AlignTop, label.text);
    }
}

void DesktopHoursGridRenderer::draw(
    QPainter &painter, const QRectF &rect, const DesktopCalendar &calendar) const
{
    painter.fillRect(rect, calendar.theme().hoursBarBackground);
    painter.setPen(calendar.theme().dayCellBorder);
    for (int h = 0; h < calendar.visibleHours(); ++h) {
        const double y = rect.top() + h * calendar.hourHeight();
        painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    // Labels come last, or the background fill would cover them.
    drawLabels(painter, rect, calendar);
}

} // namespace qtx
