#pragma once

#include "database/Transaction.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>

#include <optional>

namespace qtx {

class Clock;
class Database;

// The one way a visit's schedule changes: in one transaction the visit's
// times, the same times on every perform row of the visit, and a history row
// from the times stored when the change is asked for to the new ones; or, to
// unschedule, the first two cleared without history. Every writer of a
// schedule (the visit editor, the scheduler screen, the desktop calendar,
// Perform Now) builds its transaction here.
class VisitReschedule
{
public:
    static constexpr QLatin1StringView UNSCHED_SAVE_STATEMENT{
        "UPDATE nv_visits SET SCHDL_START_DATETIME = NULL, SCHDL_END_DATETIME = NULL, MODIFY_DATE = :now, "
        "MODIFY_USER = :user WHERE VISIT_NO = :visit_no"};
    static constexpr QLatin1StringView UNSCHED_AUDIT_PERFORM{
        "UPDATE nv_audit_perform SET SCHDL_START_DATETIME = NULL, SCHDL_END_DATETIME = NULL, MODIFY_DATE = "
        ":now, "
        "MODIFY_USER = :user WHERE VISIT_NO = :visit_no"};
    static constexpr int USER_LENGTH = 30;

    VisitReschedule(Database &db, const Clock &clock, QString userName);

    // Nothing when the visit has no row in nv_visits: there is no schedule to
    // change and no old times for its history.
    [[nodiscard]] std::optional<Transaction> reschedule(
        const QString &visitNumber, const QDateTime &start, const QDateTime &end) const;
    [[nodiscard]] Transaction unschedule(const QString &visitNumber) const;

    // The user columns: cut to 30 characters; the history's upper-cased first.
    [[nodiscard]] static QString modifyUser(const QString &userName);
    [[nodiscard]] static QString historyUser(const QString &userName);

private:
    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
};

} // namespace qtx
