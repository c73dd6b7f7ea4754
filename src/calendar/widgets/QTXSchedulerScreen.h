#pragma once

#include "calendar/widgets/DateRangeSchedulePicker.h"
#include "calendar/widgets/QTXScheduleCalendarPopOver.h"
#include "shell/widgets/QTXMobileView.h"

#include <QPointer>

#include <memory>

class QLabel;

namespace qtx {

class Clock;
class Database;
class DatabaseTransactionManager;
class DateRange;
class LabelledLabel;
class QTXActionBar;
class QTXActionButton;
class ScheduleProcessor;
class SchedulerScreenData;
class Session;
class TransactionList;

// Schedules one visit outside the calendar: its key facts, a start and end
// picker loaded with its bounds, window, times and blackouts, a Save that
// checks the start against the rules, and the calendar around it in a
// slide-in panel. Save waits for its write before it can run again, and a
// write that fails is told.
class QTXSchedulerScreen : public QTXMobileView
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView SAVE_SUCCESS_KEY{"SchedulerMasterAlertTextSaveSuccessful"};
    static constexpr QLatin1StringView SAVE_ERROR_KEY{"SchedulerProcessorMessageError"};

    QTXSchedulerScreen(Database &db, Session &session, const Clock &clock, QWidget *parent = nullptr);
    ~QTXSchedulerScreen() override;

    [[nodiscard]] QString visitNumber() const { return data().toString(); }
    [[nodiscard]] QTXActionBar *bar() const { return m_bar; }
    [[nodiscard]] QList<LabelledLabel *> rows() const { return m_rows; }
    [[nodiscard]] DateRange *dateRange() const { return m_dateRange; }
    [[nodiscard]] QLabel *messageLine() const { return m_message; }
    [[nodiscard]] QTXActionButton *calendarButton() const { return m_calendarButton; }
    [[nodiscard]] QTXScheduleCalendarPopOver *popOver() const { return m_popOver; }
    [[nodiscard]] bool saving() const { return m_saving; }
    // The panel's slide; 1 second unless a test shortens it.
    void setPanelSlideDuration(int milliseconds) { m_slideMs = milliseconds; }

    void popView() override;

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void load();
    void save();
    void showMessage(const QString &text);
    void openCalendar();

    Database &m_db;
    Session &m_session;
    const Clock &m_clock;
    std::unique_ptr<SchedulerScreenData> m_data;
    std::unique_ptr<ScheduleProcessor> m_processor;
    std::unique_ptr<DateRangeSchedulePicker> m_picker;
    TransactionList *m_transactions = nullptr;
    DatabaseTransactionManager *m_queue = nullptr;
    QTXActionBar *m_bar = nullptr;
    QList<LabelledLabel *> m_rows;
    DateRange *m_dateRange = nullptr;
    QLabel *m_message = nullptr;
    QTXActionButton *m_calendarButton = nullptr;
    QPointer<QTXScheduleCalendarPopOver> m_popOver;
    QPointer<QWidget> m_focusAtMessage;
    QString m_loadedVisit;
    bool m_loaded = false;
    bool m_saving = false;
    int m_slideMs = 1000;
};

} // namespace qtx
