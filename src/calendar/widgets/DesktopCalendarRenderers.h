#pragma once

#include "calendar/QtxCalendarObject.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

namespace qtx {

class DesktopCalendar;

// The roles through which the desktop calendar draws itself. Each role has a
// plain look here; a theme installs its own subclasses, which switch parts of
// it off and draw their own. Renderers hold no state of the calendar: they
// are told what they draw and read the calendar's settings.

// A day as a day cell or a day header shows it.
struct DesktopDay {
    QDate date;
    bool isToday = false;
    bool isMonthView = false;
    // False for the days of a month view that belong to the months beside it.
    bool isActive = true;
};

// How an item is to be drawn.
struct DesktopItemState {
    bool selected = false;
    bool pointerOver = false;
    // Week or day view.
    bool timeView = false;
    bool allDay = false;
    // Whether the item shows its resize handle.
    bool resizable = false;
};

class DesktopResizeHandleRenderer
{
public:
    virtual ~DesktopResizeHandleRenderer() = default;
    // A grip of two short lines.
    virtual void draw(QPainter &painter, const QRectF &rect) const;
};

class DesktopItemRenderer
{
public:
    // The two lines of an item's text.
    struct Text {
        QString first;
        QString second;
        QFont firstFont;
        QFont secondFont;
    };

    DesktopItemRenderer();
    virtual ~DesktopItemRenderer();

    // The rectangle the item fills: the placed one, raised to the minimum
    // height for a timed item of the week and day views.
    [[nodiscard]] virtual QRectF paintedRect(
        const QRectF &placed, const DesktopItemState &state, const DesktopCalendar &calendar) const;
    [[nodiscard]] virtual double minimumHeight(
        const DesktopItemState &state, const DesktopCalendar &calendar) const;
    // Where the resize handle lies within the painted rectangle; empty when it is not shown.
    [[nodiscard]] QRectF handleRect(
        const QRectF &painted, const DesktopItemState &state, const DesktopCalendar &calendar) const;
    [[nodiscard]] virtual Text text(const QtxCalendarObject &item) const;
    [[nodiscard]] virtual QString toolTip(
        const QtxCalendarObject &item, const DesktopCalendar &calendar) const;
    virtual void draw(QPainter &painter, const QRectF &placed, const QtxCalendarObject &item,
        const DesktopItemState &state, const DesktopCalendar &calendar) const;

    void setResizeHandleRenderer(std::unique_ptr<DesktopResizeHandleRenderer> renderer);
    [[nodiscard]] const DesktopResizeHandleRenderer &resizeHandleRenderer() const { return *m_handle; }

protected:
    void drawText(QPainter &painter, const QRectF &area, const QtxCalendarObject &item) const;
    void drawHandle(QPainter &painter, const QRectF &painted, const DesktopItemState &state,
        const DesktopCalendar &calendar) const;

private:
    std::unique_ptr<DesktopResizeHandleRenderer> m_handle;
};

class DesktopDayCellRenderer
{
public:
    virtual ~DesktopDayCellRenderer() = default;
    virtual void draw(
        QPainter &painter, const QRectF &rect, const DesktopDay &day, const DesktopCalendar &calendar) const;
    // The date and time at a point of a cell drawn at `rect`: in the week and
    // day views the quarter hour under it, in the month view the day at 00:00.
    [[nodiscard]] virtual QDateTime dateTimeAt(const QRectF &rect, const QPointF &point,
        const DesktopDay &day, const DesktopCalendar &calendar) const;

protected:
    // The cell's own content: background, blocked time (unless switched
    // off), hour lines, the highlighted and selected ranges, the hour now.
    void drawContent(
        QPainter &painter, const QRectF &rect, const DesktopDay &day, const DesktopCalendar &calendar) const;
    // Whether the cell shades its blocked ranges itself.
    bool m_paintsInvalidRanges = true;
};

class DesktopDayHeaderRenderer
{
public:
    virtual ~DesktopDayHeaderRenderer() = default;
    virtual void draw(
        QPainter &painter, const QRectF &rect, const DesktopDay &day, const DesktopCalendar &calendar) const;
    // " 7", "17"; empty without a date.
    [[nodiscard]] static QString dayNumberText(QDate date);
};

class DesktopColumnHeaderRenderer
{
public:
    virtual ~DesktopColumnHeaderRenderer() = default;
    // A column's header; a column without a colour gives an invalid one.
    virtual void draw(QPainter &painter, const QRectF &rect, const QString &title, const QColor &colour,
        const DesktopCalendar &calendar) const;

protected:
    void drawTitle(QPainter &painter, const QRectF &rect, const QString &title) const;
};

class DesktopHoursGridRenderer
{
public:
    struct Label {
        QString text;
        QRectF rect;
        QFont font;
        QColor colour;
    };

    virtual ~DesktopHoursGridRenderer() = default;
    // One label per hour from the start hour up to, not including, the end hour.
    [[nodiscard]] virtual QList<Label> labels(const DesktopCalendar &calendar, double width) const;
    virtual void draw(QPainter &painter, const QRectF &rect, const DesktopCalendar &calendar) const;

protected:
    void drawLabels(QPainter &painter, const QRectF &rect, const DesktopCalendar &calendar) const;
};

} // namespace qtx
