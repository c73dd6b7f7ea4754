/*
 * Builds, without running it, the transaction that marks an audit attempted, adding a new
 * instantiation when the audit's type calls for one. The reason is not checked here; isReasonGiven
 * is a separate call.
 */
#include "visit/AuditAttempt.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/PerformAuditPrepper.h"

using namespace Qt::StringLiterals;

namespace qtx {

AuditAttempt::AuditAttempt(Database &db, const Clock &clock, const QString &userName)
    : m_db(db)
    , m_clock(clock)
    , m_userName(userName)
{ }

bool AuditAttempt::isReasonGiven(const QString &reason)
{
    return !reason.trimmed().isEmpty();
}

bool AuditAttempt::hasAttemptedType(const QString &auditNumber) const
{
    for (const auto &row :
        m_db.executeQuery(AuditMasterSql::CHECK_SPECIAL, {u":audit_no"_s}, {auditNumber})) {
        // A null type converts to empty text and does not count; one filled row is enough.
        if (!row.value(u"ATTEMPTED_AUDIT_TYPE"_s).toString().isEmpty())
            return true;
    }
    return false;
}

Transaction AuditAttempt::transaction(const QString &auditNumber, const QString &reason) const
{
    PerformAuditPrepper prepper(m_db, m_clock, m_userName);
    Transaction attempt = prepper.getAuditAttemptedTransaction(auditNumber, reason);
    // The new instance rows must come after the attempt's statements, which remove the old ones;
    // in reverse order they would be removed too.
    if (hasAttemptedType(auditNumber)) {
        const Transaction again = prepper.getAuditSpecialTemplateTransactions(auditNumber);
        for (const SqlStatement &statement : again.statements)
            attempt.addStatement(statement);
    }
    return attempt;
}

} // namespace qtx
