/*
 * Collects a visit's audits and decides for each which preparation it needs. The transactions are
 * only built here; the caller runs them. The rows for the list come from a separate query, and
 * reportAvailable judges one such row without the database.
 */
#include "visit/VisitAudits.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/PerformAuditPrepper.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// A null flag converts to empty text and counts as no; a lower-case "y" counts as yes.
bool isYes(const QVariant &flag)
{
    return flag.toString().compare(u"Y"_s, Qt::CaseInsensitive) == 0;
}
} // namespace

VisitAudits::VisitAudits(Database &db, const Clock &clock, const QString &userName)
    : m_db(db)
    , m_clock(clock)
    , m_userName(userName)
{ }

QList<Transaction> VisitAudits::preparingTransactions(const QString &visitNumber) const
{
    PerformAuditPrepper prepper(m_db, m_clock, m_userName);
    QList<Transaction> transactions;
    for (const auto &row : m_db.executeQuery(AuditMasterSql::GET_BASE_AUDIT, {u":param"_s}, {visitNumber})) {
        const QString audit = row.value(u"AUDIT_NO"_s).toString();
        // A null count converts to 0 and so leads to the instantiation as well.
        const Transaction transaction = row.value(u"CLIENTDATA"_s).toLongLong() == 0
            ? prepper.getPrepperTransaction(audit)
            : prepper.getCompletionTransaction(audit);
        // Empty transactions are dropped, so the list can be shorter than the visit's audits and
        // positions do not match them.
        if (!transaction.isEmpty())
            transactions.append(transaction);
    }
    return transactions;
}

QList<QVariantMap> VisitAudits::auditRows(const QString &visitNumber) const
{
    return m_db.executeQuery(AuditMasterSql::GET_AUDIT_INFO, {u":param"_s}, {visitNumber}).toMaps();
}

bool VisitAudits::reportAvailable(const QVariantMap &auditRow)
{
    return isYes(auditRow.value(u"NVT_FLG2"_s)) || isYes(auditRow.value(u"COMPLETED_FLG"_s));
}

} // namespace qtx
