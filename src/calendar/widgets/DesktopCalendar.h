#pragma once

#include "calendar/CalendarLayout.h"
#include "calendar/QtxDateRange.h"
#include "calendar/widgets/CalendarDateField.h"
#include "calendar/widgets/DesktopCalendarRenderers.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class QScrollArea;

namespace qtx {

class DesktopCalendarBody;
class DesktopCalendarHeader;

// The colours and measures of the desktop calendar; a theme replaces them.
struct DesktopCalendarTheme {
    QColor hoursBarBackground{0xF2F2F2};
    QColor inactiveDayCell{0xF4F4F4};
    QColor inactiveDayHeader{0xE8E8E8};
    QColor dayCell{0xFFFFFF};
    QColor todayDayCell{0xFFFBEA};
    QColor dayHeader{0xE4E4E4};
    QColor todayDayHeader{0xF6E9C4};
    QColor dayHeaderBorder{0xB4B4B4};
    QColor daysBarBorder{0xB4B4B4};
    QColor dayCellBorder{0xC8C8C8};
    QColor daysBarBackground{0xF2F2F2};
    QColor mouseSelection{0x3399FF};
    QColor monthHeaderBackground{0xE4E4E4};
    QColor highlightedRange{255, 255, 255, 1};
    // How opaque a day cell's background is over its blocked time.
    double cellBackgroundAlpha = 0.55;
    bool keepsSelection = false;
    int hoursGridWidth = 50;
    double itemMargin = 2;
    double leftItemMargin = 2;
    double rightItemMargin = 2;
    int dayHeaderHeight = 24;
    int monthHeaderHeight = 22;
    bool weekNumbersInTimeViews = true;
    int resizeHandleWidth = 6;
    int resizeHandleHeight = 5;
};

// The calendar control of the desktop build: year, month, week and day views
// of one list of items, painted (no widget per item) from the rectangles of
// a CalendarLayout, drawn through one replaceable renderer per role.
//
// Items that are not read-only are moved and resized with the mouse in
// quarter-hour steps; while the button is held only the item's old and new
// rectangles are repainted and nothing is read. At the release one
// itemChanged report carries the proposed times; the item keeps its own
// until its owner gives it new ones. Empty time is selected in half-hour
// slots. Drops of rows of an item view are offered to the owner, which
// finds the day cell and time under the drop point here.
class DesktopCalendar : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { Month = 0, Week = 1, Day = 2, Year = 3 };
    static constexpr int QUARTER = 15;
    static constexpr int SLOT = 30;
    // What an item-view drag carries.
    static constexpr QLatin1StringView LIST_FORMAT{"application/x-qabstractitemmodeldatalist"};

    using BlockedTime = std::function<std::optional<CalendarRanges>(const QDateTime &day)>;

    [[nodiscard]] static std::optional<Mode> modeOf(int number);
    [[nodiscard]] static int modeNumber(Mode mode) { return static_cast<int>(mode); }

    explicit DesktopCalendar(QWidget *parent = nullptr);
    ~DesktopCalendar() override;

    [[nodiscard]] Mode displayMode() const { return m_mode; }
    void setDisplayMode(Mode mode);
    [[nodiscard]] QDate currentDate() const { return m_date; }
    void setCurrentDate(QDate date);
    // The date field's picks: a day gives the day view, a week the week view,
    // a month the month view.
    void changeDate(QDate date, Mode mode);
    void previousPeriod();
    void nextPeriod();
    // From 00:00:00 of the first day shown to 23:59:59 of the last.
    [[nodiscard]] CalendarRange visibleRange() const;
    // The year, the month and year, the week's first and last dates, or the
    // day in full.
    [[nodiscard]] QString dateLabel() const;

    [[nodiscard]] bool isYearViewEnabled() const { return m_yearViewEnabled; }
    void setYearViewEnabled(bool enabled) { m_yearViewEnabled = enabled; }
    [[nodiscard]] bool showsTodayButton() const { return m_todayButton; }
    void setShowsTodayButton(bool shown) { m_todayButton = shown; }
    // 24-bit; 0 for none.
    [[nodiscard]] QRgb controlBarBackgroundColour() const { return m_controlBarBackground; }
    void setControlBarBackgroundColour(QRgb colour) { m_controlBarBackground = colour; }

    // The list the control shows; the owner keeps it and calls refresh when
    // it or one of its items changed.
    void setItems(const CalendarItems *items);
    [[nodiscard]] const CalendarItems *items() const { return m_items; }
    void refresh();

    [[nodiscard]] int startHour() const { return m_startHour; }
    [[nodiscard]] int endHour() const { return m_endHour; }
    void setHours(int startHour, int endHour);
    [[nodiscard]] int visibleHours() const { return m_endHour - m_startHour; }
    [[nodiscard]] double hourHeight() const { return m_hourHeight; }
    void setHourHeight(double height);
    [[nodiscard]] bool isStackedEvents() const { return false; }

    [[nodiscard]] const DesktopCalendarTheme &theme() const { return m_theme; }
    void setTheme(const DesktopCalendarTheme &theme);

    void setBlockedTimeFunction(BlockedTime function);
    [[nodiscard]] bool hasBlockedTimeFunction() const { return bool(m_blockedTime); }
    // The blocked ranges of a day, as the hook answers them.
    [[nodiscard]] CalendarRanges blockedTimes(QDate day) const;
    // Repaints the blocked time of every day shown.
    void blockedTimesChanged();

    // Whether drags of item-view rows are taken.
    void setAcceptsListDrops(bool accepts);
    [[nodiscard]] bool acceptsListDrops() const { return m_acceptsDrops; }

    void setHoursGridRenderer(std::unique_ptr<DesktopHoursGridRenderer> renderer);
    void setDayHeaderRenderer(std::unique_ptr<DesktopDayHeaderRenderer> renderer);
    void setColumnHeaderRenderer(std::unique_ptr<DesktopColumnHeaderRenderer> renderer);
    void setDayCellRenderer(std::unique_ptr<DesktopDayCellRenderer> renderer);
    void setItemRenderer(std::unique_ptr<DesktopItemRenderer> renderer);
    [[nodiscard]] const DesktopHoursGridRenderer &hoursGridRenderer() const { return *m_hoursGrid; }
    [[nodiscard]] const DesktopDayHeaderRenderer &dayHeaderRenderer() const { return *m_dayHeader; }
    [[nodiscard]] const DesktopColumnHeaderRenderer &columnHeaderRenderer() const { return *m_columnHeader; }
    [[nodiscard]] const DesktopDayCellRenderer &dayCellRenderer() const { return *m_dayCell; }
    [[nodiscard]] const DesktopItemRenderer &itemRenderer() const { return *m_itemRenderer; }
    // Tells an item's text when the pointer rests on it; the renderer's own when unset.
    void setToolTipFunction(std::function<QString(const QtxCalendarObject &)> function);
    [[nodiscard]] const std::function<QString(const QtxCalendarObject &)> &toolTipFunction() const
    {
        return m_toolTip;
    }

    [[nodiscard]] CalendarDateField *dateField() const { return m_dateField; }

    // The selected slot range of empty time; none when nothing is selected.
    [[nodiscard]] std::optional<CalendarRange> selectedRange() const { return m_selection; }
    [[nodiscard]] CalendarItem selectedItem() const { return m_selected.lock(); }

    // Geometry in the control's coordinates, for those who point at it.
    [[nodiscard]] QRect itemRect(const CalendarItem &item) const;
    [[nodiscard]] QRect dayCellRect(QDate day) const;
    // The point of a time view's column at a time; none when it is not shown.
    [[nodiscard]] std::optional<QPoint> pointAt(const QDateTime &time) const;
    // The day cell under a point of the control and the date and time it
    // gives there; none outside every day cell.
    [[nodiscard]] std::optional<QDateTime> dateTimeAt(const QPoint &point) const;
    [[nodiscard]] QWidget *body() const;
    [[nodiscard]] QWidget *header() const;
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] const CalendarLayout &layoutResult() const { return m_layout; }
    [[nodiscard]] int layoutCount() const { return m_layoutCount; }
    [[nodiscard]] DesktopItemState itemState(const CalendarItem &item) const;
    [[nodiscard]] bool isDragging() const;

Q_SIGNALS:
    // The end of a move or resize, with the proposed times.
    void itemChanged(const qtx::CalendarItem &item, const QDateTime &start, const QDateTime &end);
    void itemClick(const qtx::CalendarItem &item);
    void itemDoubleClick(const qtx::CalendarItem &item);
    void cellClick(QDate day);
    // A double-click on empty time, with the selected range.
    void emptyCellDoubleClick(const QDateTime &start, const QDateTime &end);
    void mouseDownOutside();
    void listItemsDropped(const QMimeData *data, const QPoint &at);
    void rangeChanged();
    void displayModeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class DesktopCalendarBody;
    friend class DesktopCalendarHeader;

    void showPeriod(Mode mode, QDate date);
    void placeBody();
    void relayout();
    [[nodiscard]] DesktopDay dayOf(QDate date) const;
    [[nodiscard]] QRectF columnRect(int cell) const;
    [[nodiscard]] QRectF timeRect(int cell, const QDateTime &start, const QDateTime &end) const;
    [[nodiscard]] QRectF bodyRectOf(const CalendarItem &item) const;
    [[nodiscard]] QList<QDate> shownDays() const;

    Mode m_mode = Mode::Month;
    QDate m_date;
    const CalendarItems *m_items = nullptr;
    CalendarLayout m_layout;
    // The placed rectangles after the theme's item margins.
    QList<QRectF> m_rects;
    int m_layoutCount = 0;
    int m_startHour = 0;
    int m_endHour = 24;
    double m_hourHeight = 44;
    bool m_yearViewEnabled = false;
    bool m_todayButton = true;
    QRgb m_controlBarBackground = 0;
    bool m_acceptsDrops = false;
    bool m_scrolledToDay = false;
    quint64 m_lastInsidePress = 0;
    quint64 m_lastOutsidePress = 0;
    DesktopCalendarTheme m_theme;
    BlockedTime m_blockedTime;
    std::function<QString(const QtxCalendarObject &)> m_toolTip;
    std::optional<CalendarRange> m_selection;
    std::weak_ptr<QtxCalendarObject> m_selected;
    std::weak_ptr<QtxCalendarObject> m_hovered;

    std::unique_ptr<DesktopHoursGridRenderer> m_hoursGrid;
    std::unique_ptr<DesktopDayHeaderRenderer> m_dayHeader;
    std::unique_ptr<DesktopColumnHeaderRenderer> m_columnHeader;
    std::unique_ptr<DesktopDayCellRenderer> m_dayCell;
    std::unique_ptr<DesktopItemRenderer> m_itemRenderer;

    // Shown by whoever places it (the control bar); the control keeps it until then.
    QPointer<CalendarDateField> m_dateField;
    DesktopCalendarHeader *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    DesktopCalendarBody *m_body = nullptr;
};

} // namespace qtx
