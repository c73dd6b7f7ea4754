/*
 * Binds a visit's contact and actual times to the shared SQL constants. The visit number, the cut
 * user name and the timestamp are fixed in the constructor, so all statements from one object
 * carry the same stamp. Times go out in pairs, first the visit row and then the audits' perform
 * rows; run both in one transaction to keep them equal.
 */
#include "submission/VisitTimesStatements.h"

#include "database/AuditMasterSql.h"
#include "perform/PerformAuditPrepper.h"
#include "submission/ActualTimes.h"

using namespace Qt::StringLiterals;

namespace qtx {

VisitTimesStatements::VisitTimesStatements(
    const QString &visitNumber, const QString &userName, const QDateTime &now)
    : m_visitNumber(visitNumber)
    , m_user(userName.left(PerformAuditPrepper::USER_COLUMN_LENGTH))
    , m_now(now)
{ }

SqlStatement VisitTimesStatements::auditContact(const QVariant &contact) const
{
    // A null variant that still carries a type is replaced by a plain empty one. An empty string
    // is not null and is bound as it is.
    return SqlStatement(AuditMasterSql::UPDATE_AUDIT_CONTACT)
        .bind(u":contact"_s, contact.isNull() ? QVariant() : contact)
        .bind(u":user"_s, m_user)
        .bind(u":now"_s, m_now)
        .bind(u":visit_no"_s, m_visitNumber);
}

QList<SqlStatement> VisitTimesStatements::actualTimes(const Time &start, const Time &end) const
{
    // The visit update takes no user or timestamp; only the perform update binds them.
    return {SqlStatement(AuditMasterSql::UPDATE_SET_ACTUAL)
                .bind(u":start_actual"_s, bound(start))
                .bind(u":end_actual"_s, bound(end))
                .bind(u":visit_number"_s, m_visitNumber),
        SqlStatement(AuditMasterSql::UPDATE_SET_PERFORM)
            .bind(u":start_actual"_s, bound(start))
            .bind(u":end_actual"_s, bound(end))
            .bind(u":now"_s, m_now)
            .bind(u":user"_s, m_user)
            .bind(u":visit_number"_s, m_visitNumber)};
}

QList<SqlStatement> VisitTimesStatements::actualStart(const QDateTime &start) const
{
    return stamped(ActualTimes::UPDATE_VISIT_SET_ACTUAL_START, ActualTimes::UPDATE_AUDIT_SET_ACTUAL_START,
        u":start_actual"_s, start);
}

QList<SqlStatement> VisitTimesStatements::actualEnd(const QDateTime &end) const
{
    return stamped(ActualTimes::UPDATE_VISIT_SET_ACTUAL_END, ActualTimes::UPDATE_AUDIT_SET_ACTUAL_END,
        u":end_actual"_s, end);
}

QList<SqlStatement> VisitTimesStatements::stamped(
    const QString &visitSql, const QString &auditSql, const QString &parameter, const QDateTime &time) const
{
    // Both SQL texts must use the same placeholder name for the time, as `parameter` is bound in
    // each.
    return {SqlStatement(visitSql).bind(parameter, time).bind(u":visit_number"_s, m_visitNumber),
        SqlStatement(auditSql)
            .bind(parameter, time)
            .bind(u":now"_s, m_now)
            .bind(u":user"_s, m_user)
            .bind(u":visit_number"_s, m_visitNumber)};
}

bool VisitTimesStatements::isStartAfterEnd(const Time &start, const Time &end)
{
    // Checked before the end, so two missing times give false, not true.
    if (!start)
        return false;
    if (!end)
        return true;
    // Compares instants, so times in different zones are ordered correctly. Equal times are not
    // "after": 10:00 to 10:00 gives false.
    return start->toMSecsSinceEpoch() > end->toMSecsSinceEpoch();
}

QVariant VisitTimesStatements::bound(const Time &time)
{
    return time ? QVariant(*time) : QVariant();
}

} // namespace qtx
