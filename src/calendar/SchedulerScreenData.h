#pragma once

#include "database/Transaction.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>

#include <optional>

namespace qtx {

class BlackoutProcessor;
class Database;
class ResourceManager;
class VisitReschedule;

// What the scheduler screen loads for one visit (the six rows, the picker's
// duration, the bounds its Save applies, the calendar panel's first date)
// and its Save's checks. The screen's Save bounds are its own: the latest
// don't-schedule-before and the earliest deadline as stored, a deadline day
// not moved to 23:59, and no advance days.
class SchedulerScreenData
{
public:
    static constexpr QLatin1StringView QUERY_FIRST_AUDIT{
        "SELECT DURATION_NBR, DURATION_UNIT FROM nv_audits WHERE VISIT_NO = :visit_no ORDER BY AUDIT_NO "
        "LIMIT 1"};
    static constexpr QLatin1StringView DATES_EMPTY_KEY{"SchedulerMasterErrorTextScheduleDatesEmpty"};
    static constexpr QLatin1StringView END_BEFORE_START_KEY{"SchedulerMasterErrorTextEndBeforeStart"};

    SchedulerScreenData(Database &db, QString visitNumber);

    // Reads the visit; the values below stay empty for a visit without rows.
    void load();

    [[nodiscard]] const QString &visitNumber() const { return m_visitNumber; }
    [[nodiscard]] const QString &customerName() const { return m_customerName; }
    [[nodiscard]] const QString &auditType() const { return m_auditType; }
    [[nodiscard]] const QString &auditDuration() const { return m_auditDuration; }
    [[nodiscard]] const QString &auditSchBeforeTxt() const { return m_auditSchBeforeTxt; }
    [[nodiscard]] const QString &auditDeadLineTxt() const { return m_auditDeadLineTxt; }
    // Hours a picked start gives the end: the first audit's number, times 24
    // in 'DAYS'; 0 without a number, 1 without an audit.
    [[nodiscard]] double pickerDuration() const { return m_pickerDuration; }
    [[nodiscard]] const QDateTime &saveLowerBound() const { return m_saveLowerBound; }
    [[nodiscard]] const QDateTime &saveUpperBound() const { return m_saveUpperBound; }
    [[nodiscard]] const QDateTime &popOverInitialDate() const { return m_popOverInitialDate; }

    struct SaveCheck {
        std::optional<Transaction> transaction;
        QString message;
        QDateTime start;
        QDateTime end;
    };
    // The picked times to the minute, tested by the rules with the screen's
    // bounds, and the reschedule to queue; or the message of the first check
    // that failed.
    [[nodiscard]] SaveCheck save(BlackoutProcessor &rules, const VisitReschedule &reschedule,
        ResourceManager &texts, const QDateTime &start, const QDateTime &end) const;

    // A date as the runtime's default long text: "Tue Mar 10 09:00:00 GMT+0100 2026".
    [[nodiscard]] static QString longDateText(const QDateTime &date);

private:
    Database &m_db;
    QString m_visitNumber;
    QString m_customerName;
    QString m_auditType;
    QString m_auditDuration;
    QString m_auditSchBeforeTxt;
    QString m_auditDeadLineTxt;
    double m_pickerDuration = 1;
    QDateTime m_saveLowerBound;
    QDateTime m_saveUpperBound;
    QDateTime m_popOverInitialDate;
};

} // namespace qtx
