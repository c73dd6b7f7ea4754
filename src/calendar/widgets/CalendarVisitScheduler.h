#pragma once

#include "calendar/widgets/DateRangeSchedulePicker.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <memory>

class QLabel;
class QStackedLayout;

namespace qtx {

class Clock;
class Database;
class DateRange;
class ScheduleProcessor;

// The visit editor's scheduling part: a start and end picker bound to one
// visit through a schedule processor of its own. The visit's bounds, window
// and current times go into the picker at once; its blackouts only at the
// first press on the picker, which shows a loading label instead (the press
// is not passed on) while they are read. Save and unschedule answer with a
// ScheduleProcessorEvent dispatched on the widget.
class CalendarVisitScheduler : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DATES_NOT_SET_KEY{"CalendarPAgeVisitSchedulerErrorDatesNotSet"};
    static constexpr QLatin1StringView END_START_KEY{"CalendarPageVisitSchedulerErrorEndStartAfter"};
    static constexpr QLatin1StringView LOADING_KEY{"CalendarVisitSchedulerLoading"};
    static constexpr int LOADING_DELAY_MS = 50;

    CalendarVisitScheduler(
        Database &db, const Clock &clock, const QString &userName, QWidget *parent = nullptr);
    ~CalendarVisitScheduler() override;

    void setVisitNumber(const QString &visitNumber);
    [[nodiscard]] const QString &visitNumber() const { return m_visitNumber; }
    double advanceSchedule = std::nan("");
    [[nodiscard]] DateRange *dateRange() const { return m_dateRange; }
    [[nodiscard]] QLabel *loadingLabel() const { return m_loading; }
    // "base" or "loading".
    [[nodiscard]] QString currentState() const;
    [[nodiscard]] bool blackoutsPending() const { return m_blackoutsPending; }
    [[nodiscard]] ScheduleProcessor &processor() const { return *m_processor; }

    void save();
    void unschedule();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyBounds();
    void enterLoading();
    void loadBlackouts();
    void listen();
    void relay(QLatin1StringView type, const QString &message);

    std::unique_ptr<ScheduleProcessor> m_processor;
    QString m_visitNumber;
    DateRange *m_dateRange = nullptr;
    DateRangeSchedulePicker m_picker;
    QLabel *m_loading = nullptr;
    QStackedLayout *m_states = nullptr;
    bool m_boundsPending = false;
    bool m_blackoutsPending = false;
    bool m_swallowRelease = false;
    QDateTime m_lastStart;
    QDateTime m_lastEnd;
    QTimer m_loadingTimer;
};

} // namespace qtx
