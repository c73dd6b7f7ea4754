/*
 * Reads an audit's note and builds the update that replaces it, which takes effect only when the
 * caller runs the transaction.
 */
#include "visit/AuditNotes.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/PerformAuditPrepper.h"
#include "platform/core/Clock.h"

using namespace Qt::StringLiterals;

namespace qtx {

AuditNotes::AuditNotes(Database &db, const Clock &clock, const QString &userName)
    : m_db(db)
    , m_clock(clock)
    , m_userName(userName)
{ }

std::optional<QString> AuditNotes::note(const QString &auditNumber) const
{
    const SqlResult rows = m_db.executeQuery(AuditMasterSql::GET_NOTES_PVA, {u":audit_no"_s}, {auditNumber});
    if (rows.isEmpty())
        return std::nullopt;
    // A null column converts to empty text, so a caller can tell a missing row from an empty note,
    // but not a null note from an empty one.
    return rows.begin()->value(u"AUDIT_NOTE"_s).toString();
}

Transaction AuditNotes::saveTransaction(const QString &auditNumber, const QString &note) const
{
    // An empty note is stored as empty text, not as null.
    Transaction transaction;
    // The user name is cut to the length its column takes.
    transaction.addStatement(AuditMasterSql::SAVE_NOTES_PVA,
        {{u":note"_s, note.isNull() ? u""_s : note},
            {u":user"_s, m_userName.left(PerformAuditPrepper::USER_COLUMN_LENGTH)},
            {u":now"_s, m_clock.now()}, {u":audit_no"_s, auditNumber}});
    return transaction;
}

} // namespace qtx
