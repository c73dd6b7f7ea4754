#pragma once

#include "scoring/ScoreGradeReportClient.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace qtx {

class Clock;
class CustomReportWaitWindow;
class Database;
class DesktopCalendar;

// The bar over the desktop calendar: previous and next, the day, week, month
// and (when the calendar has it) year views, the shown range in the date
// field, today, and the auditor's weekly timesheet from the report
// generator. It drives the calendar it is given and holds no calendar logic.
class CustomCalendarControlBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int HEIGHT = 32;
    static constexpr QLatin1StringView PREVIOUS_KEY{"CalendarPageHeaderLabelPrevious"};
    static constexpr QLatin1StringView NEXT_KEY{"CalendarPageHeaderLabelNext"};
    static constexpr QLatin1StringView DAY_KEY{"CalendarPageHeaderLabelDay"};
    static constexpr QLatin1StringView WEEK_KEY{"CalendarPageHeaderLabelWeek"};
    static constexpr QLatin1StringView MONTH_KEY{"CalendarPageHeaderLabelMonth"};
    static constexpr QLatin1StringView YEAR_KEY{"CalendarPageHeaderLabelYear"};
    static constexpr QLatin1StringView NOW_KEY{"CalendarPageHeaderLabelNow"};
    static constexpr QLatin1StringView TIMESHEET_KEY{"CalendarPageHeaderLabelTimesheet"};

    CustomCalendarControlBar(Database &db, const Clock &clock, QString userName, QWidget *parent = nullptr);
    ~CustomCalendarControlBar() override;

    void setCalendar(DesktopCalendar *calendar);
    [[nodiscard]] DesktopCalendar *calendar() const { return m_calendar; }
    void setDateLabel(const QString &label);
    // What the timesheet's client runs the generator with; the platform's
    // own unless the host gives others.
    void setScoringOptions(ScoreGradeReportClient::Options options) { m_options = std::move(options); }

    void manageYearButtonVisibility();
    void manageTodayButtonVisibility();
    // Captions when the locale changed, the mini calendar's look, the
    // calendar's bar colour, and the timesheet button's state.
    void redraw();

    void onTimesheetClick();

    [[nodiscard]] QToolButton *previousButton() const { return m_previous; }
    [[nodiscard]] QToolButton *nextButton() const { return m_next; }
    [[nodiscard]] QToolButton *dayButton() const { return m_day; }
    [[nodiscard]] QToolButton *weekButton() const { return m_week; }
    [[nodiscard]] QToolButton *monthButton() const { return m_month; }
    [[nodiscard]] QToolButton *yearButton() const { return m_year; }
    [[nodiscard]] QToolButton *todayButton() const { return m_today; }
    [[nodiscard]] QToolButton *btnTimesheet() const { return m_timesheet; }
    [[nodiscard]] QWidget *dateField() const;
    [[nodiscard]] CustomReportWaitWindow *waitWindow() const;
    [[nodiscard]] QRgb backgroundColour() const { return m_background; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setCaptions();
    void followBackground();
    void onProfileGenerate(ScoreGradeReportClient *client);
    void onProfileFail(ScoreGradeReportClient *client);

    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
    ScoreGradeReportClient::Options m_options = ScoreGradeReportClient::Options::platform();
    QPointer<DesktopCalendar> m_calendar;
    QPointer<QWidget> m_waitWindow;
    QRgb m_background = 0;
    QStringList m_captionChain;
    QString m_dateLabel;

    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_day = nullptr;
    QToolButton *m_week = nullptr;
    QToolButton *m_month = nullptr;
    QToolButton *m_year = nullptr;
    QWidget *m_dateSlot = nullptr;
    QToolButton *m_today = nullptr;
    QToolButton *m_timesheet = nullptr;
};

} // namespace qtx
