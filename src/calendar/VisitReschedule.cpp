/*
 * Builds the transactions that set or clear a visit's schedule, but does not run them; the caller
 * gets the statements together with the names of the tables they change. The database is touched
 * here just to read the stored times, which reschedule() needs for the history row. Both paths put
 * the user name through modifyUser() for the updated rows, and the history row takes
 * historyUser().
 */
#include "calendar/VisitReschedule.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "platform/core/Clock.h"

using namespace Qt::StringLiterals;

namespace qtx {

VisitReschedule::VisitReschedule(Database &db, const Clock &clock, QString userName)
    : m_db(db)
    , m_clock(clock)
    , m_userName(std::move(userName))
{ }

QString VisitReschedule::modifyUser(const QString &userName)
{
    return userName.left(USER_LENGTH);
}

QString VisitReschedule::historyUser(const QString &userName)
{
    // The cut comes last because upper-casing can lengthen a text ("ß" becomes "SS"); the other
    // order could exceed the limit.
    return userName.toUpper().left(USER_LENGTH);
}

std::optional<Transaction> VisitReschedule::reschedule(
    const QString &visitNumber, const QDateTime &start, const QDateTime &end) const
{
    const SqlResult current
        = m_db.executeQuery(AuditMasterSql::GET_VISIT_TIMES, {u":visit_no"_s}, {visitNumber});
    if (current.isEmpty())
        return std::nullopt;
    const SqlRow old = current.first();
    // One map serves both updates, so the visit and its perform rows cannot get different times.
    const QVariantMap times{{u":start_date"_s, start}, {u":end_date"_s, end},
        {u":user"_s, modifyUser(m_userName)}, {u":visit_no"_s, visitNumber}};
    Transaction transaction;
    transaction.addStatement(AuditMasterSql::SQL_SAVE_STATEMENT, times);
    transaction.addStatement(AuditMasterSql::UPDATE_AUDIT_PERFORM, times);
    transaction.addStatement(AuditMasterSql::ADD_VISIT_HISTORY,
        QVariantMap{{u":visit_no"_s, visitNumber},
            {u":from_sched_start_date"_s, old.value(u"SCHDL_START_DATETIME"_s)},
            {u":from_sched_end_date"_s, old.value(u"SCHDL_END_DATETIME"_s)},
            {u":to_sched_start_date"_s, start}, {u":to_sched_end_date"_s, end}, {u":now"_s, m_clock.now()},
            {u":user"_s, historyUser(m_userName)}});
    transaction.tables = {u"nv_visits"_s, u"nv_audit_perform"_s, u"nv_visit_history"_s};
    return transaction;
}

Transaction VisitReschedule::unschedule(const QString &visitNumber) const
{
    // Both statements bind :now as their MODIFY_DATE, so the two tables carry the same moment.
    const QVariantMap parameters{
        {u":now"_s, m_clock.now()}, {u":user"_s, modifyUser(m_userName)}, {u":visit_no"_s, visitNumber}};
    Transaction transaction;
    transaction.addStatement(QString(UNSCHED_SAVE_STATEMENT), parameters);
    transaction.addStatement(QString(UNSCHED_AUDIT_PERFORM), parameters);
    // No history statement was added, so the history table is not listed as changed.
    transaction.tables = {u"nv_visits"_s, u"nv_audit_perform"_s};
    return transaction;
}

} // namespace qtx
