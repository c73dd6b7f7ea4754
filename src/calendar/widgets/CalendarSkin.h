#pragma once

#include <QColor>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QListWidget;

namespace qtx {

class Clock;
class CustomCalendarControlBar;
class Database;
class DesktopCalendar;
class MobileCalendar;
class SearchableGroup;

// The look of a CalendarMaster: which calendar control it holds and which
// parts stand beside it. A skin makes its parts when it is created; the
// component asks for each and sets up those the skin has. Every skin is
// drawn at half opacity while disabled.
class CalendarSkin : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    [[nodiscard]] virtual MobileCalendar *mobileCalendar() const { return nullptr; }
    [[nodiscard]] virtual DesktopCalendar *desktopCalendar() const { return nullptr; }
    [[nodiscard]] virtual CustomCalendarControlBar *controlBar() const { return nullptr; }
    [[nodiscard]] virtual QListWidget *unscheduledList() const { return nullptr; }
    [[nodiscard]] virtual QCheckBox *blackoutsCheck() const { return nullptr; }
    [[nodiscard]] virtual QAbstractButton *filterButton() const { return nullptr; }
    [[nodiscard]] virtual QAbstractButton *clearButton() const { return nullptr; }
    [[nodiscard]] virtual QAbstractButton *outlookButton() const { return nullptr; }
    // The filter's criteria.
    [[nodiscard]] virtual SearchableGroup *searcher() const { return nullptr; }
    [[nodiscard]] virtual QWidget *contentGroup() const { return nullptr; }
    // A style without a background colour leaves the skin transparent.
    virtual void setBackgroundColour(const QColor &colour);
    [[nodiscard]] QString currentState() const;

protected:
    void changeEvent(QEvent *event) override;
};

// The mobile skin: a background in the component's colour and the mobile
// calendar control filling it, drawn at half opacity while disabled.
class CalendarMobileViewSkin : public CalendarSkin
{
    Q_OBJECT

public:
    explicit CalendarMobileViewSkin(QWidget *parent = nullptr);

    [[nodiscard]] MobileCalendar *mobileCalendar() const override { return m_calendar; }
    [[nodiscard]] QWidget *contentGroup() const override { return m_content; }

private:
    QWidget *m_content = nullptr;
    QWidget *m_sizing = nullptr;
    MobileCalendar *m_calendar = nullptr;
};

// The full desktop calendar: the control bar over the calendar, and beside
// it the unscheduled visits, the filter with its criteria, the check box that
// shows a visit's blackouts, and the export button.
class CalendarViewSkin : public CalendarSkin
{
    Q_OBJECT

public:
    CalendarViewSkin(Database &db, const Clock &clock, const QString &userName, QWidget *parent = nullptr);

    [[nodiscard]] DesktopCalendar *desktopCalendar() const override { return m_calendar; }
    [[nodiscard]] CustomCalendarControlBar *controlBar() const override { return m_controlBar; }
    [[nodiscard]] QListWidget *unscheduledList() const override { return m_unscheduled; }
    [[nodiscard]] QCheckBox *blackoutsCheck() const override { return m_blackouts; }
    [[nodiscard]] QAbstractButton *filterButton() const override { return m_filter; }
    [[nodiscard]] QAbstractButton *clearButton() const override { return m_clear; }
    [[nodiscard]] QAbstractButton *outlookButton() const override { return m_outlook; }
    [[nodiscard]] SearchableGroup *searcher() const override { return m_searcher; }
    [[nodiscard]] QWidget *contentGroup() const override { return m_content; }
    [[nodiscard]] QWidget *tabContainer() const { return m_side; }

private:
    QWidget *m_content = nullptr;
    QWidget *m_side = nullptr;
    CustomCalendarControlBar *m_controlBar = nullptr;
    DesktopCalendar *m_calendar = nullptr;
    QListWidget *m_unscheduled = nullptr;
    SearchableGroup *m_searcher = nullptr;
    QAbstractButton *m_filter = nullptr;
    QAbstractButton *m_clear = nullptr;
    QCheckBox *m_blackouts = nullptr;
    QAbstractButton *m_outlook = nullptr;
};

// A bare desktop calendar on a background of the host's colour.
class CalendarRescheduleSkin : public CalendarSkin
{
    Q_OBJECT

public:
    explicit CalendarRescheduleSkin(QWidget *parent = nullptr);

    [[nodiscard]] DesktopCalendar *desktopCalendar() const override { return m_calendar; }
    [[nodiscard]] QWidget *contentGroup() const override { return m_content; }

private:
    QWidget *m_content = nullptr;
    DesktopCalendar *m_calendar = nullptr;
};

// A bare mobile calendar on a background of the host's colour.
class MobileCalendarRescheduleSkin : public CalendarSkin
{
    Q_OBJECT

public:
    explicit MobileCalendarRescheduleSkin(QWidget *parent = nullptr);

    [[nodiscard]] MobileCalendar *mobileCalendar() const override { return m_calendar; }
    [[nodiscard]] QWidget *contentGroup() const override { return m_content; }

private:
    QWidget *m_content = nullptr;
    MobileCalendar *m_calendar = nullptr;
};

} // namespace qtx
