#pragma once

#include "calendar/CalendarLayout.h"
#include "calendar/QtxDateRange.h"

#include <QDate>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;

namespace qtx {

class CalendarItemRenderer;
class QTXIconBtn;
class MobileCalendarBody;
class MobileCalendarDayBar;

// The calendar control of the mobile screens: month, week and day views of
// one list of items, painted (no widget per item) from the rectangles of a
// CalendarLayout. Its bar shows the period with previous, next and up
// (day to week to month); a day's header opens that day, a week number that
// week. A tap on an item is reported with the item's times; every change of
// the shown range is reported once.
class MobileCalendar : public QWidget
{
    Q_OBJECT

public:
    using Mode = CalendarLayout::Mode;

    // The display modes as numbers, as the navigator keeps them.
    [[nodiscard]] static int modeNumber(Mode mode) { return static_cast<int>(mode); }
    [[nodiscard]] static std::optional<Mode> modeOf(int number);

    explicit MobileCalendar(QWidget *parent = nullptr);
    ~MobileCalendar() override;

    [[nodiscard]] Mode displayMode() const { return m_mode; }
    void setDisplayMode(Mode mode);
    [[nodiscard]] QDate currentDate() const { return m_date; }
    void setCurrentDate(QDate date);
    [[nodiscard]] CalendarRange visibleRange() const;

    // The list the control shows; the owner keeps it and calls refresh when
    // it or one of its items changed.
    void setItems(const CalendarItems *items);
    [[nodiscard]] const CalendarItems *items() const { return m_items; }
    void refresh();

    void setRenderer(std::unique_ptr<CalendarItemRenderer> renderer);
    [[nodiscard]] const CalendarItemRenderer *renderer() const { return m_renderer.get(); }

    // Theme settings.
    void setBarHeight(int height);
    void setBarFontSize(double size);
    void setDayBarHeight(int height);
    void setDayBarFontSize(double size);
    void setHourHeight(double height);
    [[nodiscard]] int barHeight() const { return m_barHeight; }
    [[nodiscard]] double barFontSize() const { return m_barFontSize; }
    [[nodiscard]] int dayBarHeight() const { return m_dayBarHeight; }
    [[nodiscard]] double dayBarFontSize() const { return m_dayBarFontSize; }
    [[nodiscard]] double hourHeight() const { return m_hourHeight; }

    // Where things are drawn, in the control's coordinates; empty when not shown.
    [[nodiscard]] QRect itemRect(const CalendarItem &item) const;
    [[nodiscard]] QRect dayHeaderRect(QDate day) const;
    [[nodiscard]] QRect moreRect(QDate day) const;
    [[nodiscard]] QRect weekNumberRect(QDate dayOfWeek) const;
    // How many items a month cell keeps behind its "+N" line.
    [[nodiscard]] int hiddenCount(QDate day) const;
    [[nodiscard]] QString periodText() const;

    [[nodiscard]] QTXIconBtn *previousButton() const { return m_previous; }
    [[nodiscard]] QTXIconBtn *nextButton() const { return m_next; }
    [[nodiscard]] QTXIconBtn *upButton() const { return m_up; }
    [[nodiscard]] QLabel *periodLabel() const { return m_period; }
    [[nodiscard]] QWidget *body() const;
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] const CalendarLayout &layoutResult() const { return m_layout; }
    // How many times the items were laid out.
    [[nodiscard]] int layoutCount() const { return m_layoutCount; }

Q_SIGNALS:
    void itemTapped(const qtx::CalendarItem &item, const QDateTime &start, const QDateTime &end);
    void rangeChanged();
    void displayModeChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class MobileCalendarBody;
    friend class MobileCalendarDayBar;

    void step(int direction);
    void goUp();
    // Mode and date at once, announcing one range change at most.
    void showPeriod(Mode mode, QDate date);
    void updateBar();
    void relayout();
    void placeBody();
    [[nodiscard]] double weekNumberWidth() const;
    [[nodiscard]] double gutterWidth() const;

    Mode m_mode = Mode::Month;
    QDate m_date;
    const CalendarItems *m_items = nullptr;
    std::unique_ptr<CalendarItemRenderer> m_renderer;
    CalendarLayout m_layout;
    int m_layoutCount = 0;
    int m_barHeight = 55;
    double m_barFontSize = 16;
    int m_dayBarHeight = 30;
    double m_dayBarFontSize = 14;
    double m_hourHeight = 40;
    bool m_scrolledToDay = false;

    QWidget *m_bar = nullptr;
    QTXIconBtn *m_previous = nullptr;
    QTXIconBtn *m_next = nullptr;
    QTXIconBtn *m_up = nullptr;
    QLabel *m_period = nullptr;
    MobileCalendarDayBar *m_dayBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    MobileCalendarBody *m_body = nullptr;
};

} // namespace qtx
