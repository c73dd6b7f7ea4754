#pragma once

#include "calendar/CalendarItemSource.h"
#include "calendar/QtxCalendarObject.h"

#include <QDate>
#include <QList>
#include <QRectF>

namespace qtx {

// Where a calendar view puts its items, without a widget: the day cells of a
// month with as many item lines as fit and a "+N" line for the rest, or the
// day columns of a week or a day with overlapping items side by side. The
// control lays out again when its items, its size or its mode change and
// paints from the rectangles kept here.
class CalendarLayout
{
public:
    using Mode = CalendarItemSource::DisplayMode;

    // The height below which a timed item of the week and day views is drawn
    // no smaller, so that a short visit can still be tapped.
    static constexpr double MIN_ITEM_HEIGHT = 17;

    struct Settings {
        // Month: the height of a cell's day-number line and of each item line.
        double headerHeight = 18;
        double lineHeight = 18;
        // Week and day: the height of one hour of the clock.
        double hourHeight = 40;
    };

    struct Placed {
        CalendarItem item;
        QRectF rect;
        QDate day;
    };

    struct Cell {
        QDate day;
        QRectF rect;
        // The day number's line of a month cell; the header of a time view's column.
        QRectF header;
        // Items the cell had no room for, and where its "+N" line is.
        int hidden = 0;
        QRectF more;
    };

    // The days the view shows, weeks from Monday: the whole weeks holding the
    // month, the week of the date, or the date.
    [[nodiscard]] static QList<QDate> shownDays(Mode mode, QDate date);

    // Month: the cells fill the area, one row a week. Week and day: one column
    // a day across the area's width, the day's 24 hours down from its top.
    void layout(
        Mode mode, QDate date, const QRectF &area, const CalendarItems &items, const Settings &settings);

    [[nodiscard]] Mode mode() const { return m_mode; }
    [[nodiscard]] const QList<Placed> &placed() const { return m_placed; }
    [[nodiscard]] const QList<Cell> &cells() const { return m_cells; }
    // The total height a time view needs (24 hours); the area's height in month view.
    [[nodiscard]] double contentHeight() const { return m_contentHeight; }

    // The item drawn topmost at a point, or none.
    [[nodiscard]] CalendarItem itemAt(const QPointF &point) const;
    [[nodiscard]] QRectF rectOf(const CalendarItem &item) const;
    // The cell (or column) under a point; -1 outside every cell.
    [[nodiscard]] int cellAt(const QPointF &point) const;

    // Minutes after midnight of the day by the clock: positions follow the hour
    // lines a person reads, so the repeated hour of a 25-hour day shares its
    // line and the skipped hour of a 23-hour day stays empty.
    [[nodiscard]] static double clockMinutes(const QDateTime &time, QDate day);

private:
    void layoutMonth(const QRectF &area, const CalendarItems &items, const Settings &settings);
    void layoutTime(const QRectF &area, const CalendarItems &items, const Settings &settings);

    Mode m_mode = Mode::Month;
    QList<QDate> m_days;
    QList<Placed> m_placed;
    QList<Cell> m_cells;
    double m_contentHeight = 0;
};

} // namespace qtx
