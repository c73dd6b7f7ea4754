/*
 * Computes the rectangles of a month, week or day view from a list of items. layout() first fixes
 * the shown days, then fills the cells and placed items through layoutMonth or layoutTime; both
 * pick a day's items with itemsOfDay. The lookups by point or item search what the last layout()
 * left behind, so they go stale when items, size or mode change until it runs again.
 */
#include "calendar/CalendarLayout.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace qtx {

namespace {
constexpr double DAY_MINUTES = 24 * 60;

// An item belongs to the local day it starts on, so one that runs past midnight shows on its first
// day alone. Null items and those without a valid start are left out, and items that start
// together keep the order of the list.
CalendarItems itemsOfDay(const CalendarItems &items, QDate day)
{
    CalendarItems ofDay;
    for (const CalendarItem &item : items) {
        if (item && item->startTime.isValid() && item->startTime.toLocalTime().date() == day)
            ofDay.append(item);
    }
    std::stable_sort(ofDay.begin(), ofDay.end(),
        [](const CalendarItem &a, const CalendarItem &b) { return a->startTime < b->startTime; });
    return ofDay;
}
} // namespace

QList<QDate> CalendarLayout::shownDays(Mode mode, QDate date)
{
    const CalendarRange range = CalendarItemSource::getMobileVisibleRange(mode, date);
    QList<QDate> days;
    // Steps by calendar day rather than by 24 hours, so a change of the clocks can't skip or
    // repeat a day.
    for (QDate day = range.start.date(); day <= range.end.date(); day = day.addDays(1))
        days.append(day);
    return days;
}

// Times outside the day are clamped to its edges: a visit from 22:00 to 02:00 gives 1320 and 1440
// for its first day. Within the day, 14:30:30 gives 870.5.
double CalendarLayout::clockMinutes(const QDateTime &time, QDate day)
{
    const QDateTime local = time.toLocalTime();
    if (local.date() < day)
        return 0;
    if (local.date() > day)
        return DAY_MINUTES;
    const QTime clock = local.time();
    return clock.hour() * 60 + clock.minute() + clock.second() / 60.0;
}

void CalendarLayout::layout(
    Mode mode, QDate date, const QRectF &area, const CalendarItems &items, const Settings &settings)
{
    m_mode = mode;
    m_days = shownDays(mode, date);
    m_placed.clear();
    m_cells.clear();
    if (mode == Mode::Month)
        layoutMonth(area, items, settings);
    else
        layoutTime(area, items, settings);
}

void CalendarLayout::layoutMonth(const QRectF &area, const CalendarItems &items, const Settings &settings)
{
    // The month range consists of whole weeks, so this division leaves no remainder.
    const int rows = static_cast<int>(m_days.size() / 7);
    const double width = area.width() / 7;
    const double height = rows > 0 ? area.height() / rows : 0;
    m_contentHeight = area.height();
    // Whole lines that fit below the header: a cell 100 high with header and lines of 18 leaves
    // 82, which is 4 lines. A cell lower than its header gives 0 instead of a negative count.
    const int lines = settings.lineHeight > 0
        ? std::max(0, static_cast<int>(std::floor((height - settings.headerHeight) / settings.lineHeight)))
        : 0;
    for (int i = 0; i < m_days.size(); ++i) {
        Cell cell;
        cell.day = m_days.at(i);
        cell.rect = QRectF(area.left() + (i % 7) * width, area.top() + (i / 7) * height, width, height);
        cell.header
            = QRectF(cell.rect.left(), cell.rect.top(), width, std::min(settings.headerHeight, height));
        const CalendarItems ofDay = itemsOfDay(items, cell.day);
        // A "+N" line takes the place of the last item line, so it says how
        // many more there are rather than cutting one off.
        const int shown = ofDay.size() <= lines ? static_cast<int>(ofDay.size()) : std::max(0, lines - 1);
        for (int line = 0; line < shown; ++line) {
            const QRectF rect(cell.rect.left() + 1, cell.header.bottom() + line * settings.lineHeight,
                width - 2, settings.lineHeight - 1);
            m_placed.append({ofDay.at(line), rect, cell.day});
        }
        // With 4 lines and 6 items, 3 are shown and 3 hidden, and the "+3" takes the fourth line.
        cell.hidden = static_cast<int>(ofDay.size()) - shown;
        if (cell.hidden > 0) {
            // Where not even one line fits, the count shares the header, so hidden items still
            // have a rectangle.
            cell.more = lines > 0
                ? QRectF(cell.rect.left() + 1, cell.header.bottom() + shown * settings.lineHeight, width - 2,
                    settings.lineHeight - 1)
                : cell.header;
        }
        m_cells.append(cell);
    }
}

void CalendarLayout::layoutTime(const QRectF &area, const CalendarItems &items, const Settings &settings)
{
    const double width = m_days.isEmpty() ? 0 : area.width() / m_days.size();
    // Depends on the hour height alone, not on the area, so the content can be taller than what is
    // visible.
    const double dayHeight = 24 * settings.hourHeight;
    m_contentHeight = dayHeight;
    for (int i = 0; i < m_days.size(); ++i) {
        const QDate day = m_days.at(i);
        Cell cell;
        cell.day = day;
        cell.rect = QRectF(area.left() + i * width, area.top(), width, dayHeight);
        m_cells.append(cell);

        struct Span {
            CalendarItem item;
            double top;
            double bottom;
            int lane = 0;
        };
        QList<Span> spans;
        for (const CalendarItem &item : itemsOfDay(items, day)) {
            const double startMinutes = clockMinutes(item->startTime, day);
            // An item without a valid end, or with one before its start, counts as having no
            // length and gets the minimum height.
            double endMinutes = item->endTime.isValid() ? clockMinutes(item->endTime, day) : startMinutes;
            endMinutes = std::max(endMinutes, startMinutes);
            double top = area.top() + startMinutes / 60 * settings.hourHeight;
            // At 40 an hour, a visit of 15 minutes would be 10 high and is raised to 17. Overlaps
            // are judged by these drawn heights, so two short visits at 09:00 and 09:10 stand side
            // by side although their times don't meet.
            double height = std::max((endMinutes - startMinutes) / 60 * settings.hourHeight, MIN_ITEM_HEIGHT);
            // A short item late in the day keeps its floor inside the day.
            top = std::min(top, area.top() + dayHeight - height);
            spans.append({item, top, top + height});
        }
        // Among items with the same top the taller comes first and so takes the lane further left.
        std::stable_sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) {
            return a.top < b.top || (a.top == b.top && a.bottom > b.bottom);
        });

        // Items that overlap, directly or through others, share the column
        // in lanes; one that starts where another ends takes its lane again.
        int clusterStart = 0;
        double clusterBottom = -1;
        QList<double> laneBottoms;
        // Nothing can be placed until its cluster is complete, because the number of lanes, and
        // with it their width, is known only then.
        const auto closeCluster = [&](int end) {
            const double laneWidth = laneBottoms.isEmpty() ? width : width / laneBottoms.size();
            for (int s = clusterStart; s < end; ++s) {
                const Span &span = spans.at(s);
                m_placed.append({span.item,
                    QRectF(cell.rect.left() + span.lane * laneWidth + 1, span.top, laneWidth - 2,
                        span.bottom - span.top),
                    day});
            }
        };
        for (int s = 0; s < spans.size(); ++s) {
            Span &span = spans[s];
            // Compares with the lowest bottom of the whole cluster, not of the previous item. With
            // 09:00-10:00, 09:30-11:00 and 10:00-10:30, the third is still in the cluster, which
            // reaches to 11:00, but takes lane 0 again, so two lanes are enough.
            if (s > clusterStart && span.top >= clusterBottom) {
                closeCluster(s);
                clusterStart = s;
                laneBottoms.clear();
            }
            int lane = 0;
            // Finds the leftmost lane whose last item has ended by this top; if there is none, a
            // new lane is opened.
            while (lane < laneBottoms.size() && laneBottoms.at(lane) > span.top)
                ++lane;
            if (lane == laneBottoms.size())
                laneBottoms.append(span.bottom);
            else
                laneBottoms[lane] = span.bottom;
            span.lane = lane;
            // An earlier item may reach further down than this one, hence the maximum; the first
            // item of a cluster starts afresh.
            clusterBottom = s == clusterStart ? span.bottom : std::max(clusterBottom, span.bottom);
        }
        // The loop closes a cluster only when the next one begins, so the last one is closed here.
        closeCluster(static_cast<int>(spans.size()));
    }
}

// Searches backwards because items placed later are painted over earlier ones. Gives a null item
// where there is none.
CalendarItem CalendarLayout::itemAt(const QPointF &point) const
{
    for (auto it = m_placed.crbegin(); it != m_placed.crend(); ++it) {
        if (it->rect.contains(point))
            return it->item;
    }
    return {};
}

// Matches the very same item object, not an equal one. An item that isn't placed, such as one
// counted in a "+N" line, gives an empty rectangle.
QRectF CalendarLayout::rectOf(const CalendarItem &item) const
{
    for (const Placed &placed : m_placed) {
        if (placed.item == item)
            return placed.rect;
    }
    return {};
}

// Cells are appended one a day, so the index is also the position in the shown days. QRectF counts
// its edges as inside, so a point on a shared edge goes to the earlier cell.
int CalendarLayout::cellAt(const QPointF &point) const
{
    for (int i = 0; i < m_cells.size(); ++i) {
        if (m_cells.at(i).rect.contains(point))
            return i;
    }
    return -1;
}

} // namespace qtx
