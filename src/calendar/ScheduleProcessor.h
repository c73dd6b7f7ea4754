#pragma once

#include "calendar/BlackoutProcessor.h"
#include "calendar/VisitReschedule.h"

#include <QDateTime>
#include <QPointer>

namespace qtx {

class DatabaseTransactionManager;
class SchedulePicker;

// The scheduling rules put to work for one date-range picker: the visit's
// bounds, daily window, current times and blackouts go into the picker, a
// new schedule is tested against the rules and saved, or the schedule is
// removed, each as one transaction on the processor's own write queue. The
// outcome arrives as a ScheduleProcessorEvent on the processor.
class ScheduleProcessor : public BlackoutProcessor
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView SAVE_ERROR_KEY{"SchedulerProcessorMessageError"};

    ScheduleProcessor(Database &db, const Clock &clock, QString userName, ResourceManager &texts,
        QObject *parent = nullptr);
    ~ScheduleProcessor() override;

    // The picker to feed; set before the three operations that feed it.
    void setDateRange(SchedulePicker *picker) { m_picker = picker; }

    void processScheduleBounds(const QString &visitNumber);
    void processVisitSchedule(const QString &visitNumber);
    // A start the rules refuse answers with its message before this returns.
    void saveVisitSchedule(const QString &visitNumber, const QDateTime &startDate, const QDateTime &endDate,
        double advanceSchedule = std::nan(""));
    void unscheduleVisit(const QString &visitNumber);

    // The latest don't-schedule-before and the earliest deadline (at 23:59
    // when stored as a day) of the last processScheduleBounds.
    [[nodiscard]] QDateTime minScheduledDate() const { return m_minScheduledDate; }
    [[nodiscard]] QDateTime maxScheduledDate() const { return m_maxScheduledDate; }
    [[nodiscard]] DatabaseTransactionManager *queue() const { return m_queue; }

protected:
    // The picker takes its bounds from processScheduleBounds.
    void setScheduleBounds(const QDateTime &lowDate, const QDateTime &highDate) override;
    void addDateBlackout(const QDateTime &date, const QString &timeText) override;
    void addWeekdayBlackout(const QString &dayText, const QString &timeText = {}) override;

private:
    void enqueue(const Transaction &transaction);
    void dispatchError(const QString &message);

    VisitReschedule m_reschedule;
    DatabaseTransactionManager *m_queue = nullptr;
    SchedulePicker *m_picker = nullptr;
    QDateTime m_minScheduledDate;
    QDateTime m_maxScheduledDate;
    bool m_listening = false;
};

} // namespace qtx
