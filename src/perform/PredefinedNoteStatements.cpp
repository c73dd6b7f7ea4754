/*
 * Translates the ticked and unticked rows of a predefined-note list into SQL for one question: an
 * insert for a selected row, a recorded deletion for any other. Nothing is executed here; the
 * statements come back in the order they must run.
 */
#include "perform/PredefinedNoteStatements.h"

#include "database/AuditMasterSql.h"
#include "database/UserDeleteRecord.h"
#include "perform/PerformAuditPrepper.h"
#include "platform/core/Clock.h"

using namespace Qt::StringLiterals;

namespace qtx {

PredefinedNoteStatements::PredefinedNoteStatements(const Clock &clock, const QString &userName)
    : m_clock(clock)
    , m_user(userName.left(PerformAuditPrepper::USER_COLUMN_LENGTH))
{ }

QList<SqlStatement> PredefinedNoteStatements::getSQLStatement(
    const QString &qSectionID, const QVariantMap &row) const
{
    const QVariantMap key{{u":sqID"_s, qSectionID}, {u":bu"_s, row.value(u"BU_CODE"_s).toString()},
        {u":code"_s, row.value(u"CODE"_s).toString()}};
    // A row without the selection entry reads as false and so takes the deletion path. The record
    // comes first, while the note can still be found.
    if (!row.value(QString(IS_SELECTED)).toBool()) {
        QVariantMap record = key;
        record.insert(QString(UserDeleteRecord::USER), m_user);
        record.insert(QString(UserDeleteRecord::DATE), m_clock.now());
        return {SqlStatement(AuditMasterSql::RECORD_DELETE_PREDEFINED_NOTE, record),
            SqlStatement(AuditMasterSql::DELETE_PREDEFINED_NOTE, key)};
    }
    const QString notes = row.value(u"ADDL_NOTES"_s).toString();
    QVariantMap insert = key;
    // An empty note is stored as NULL, not as an empty string.
    insert.insert(u":addnotes"_s, notes.isEmpty() ? QVariant() : QVariant(notes));
    insert.insert(u":date"_s, m_clock.now());
    insert.insert(u":user"_s, m_user);
    return {SqlStatement(AuditMasterSql::INSERT_PREDEFINED_NOTE, insert)};
}

std::optional<QList<SqlStatement>> PredefinedNoteStatements::getNoteSQLStatements(
    const QString &qSectionID, const QList<QVariantMap> &rows) const
{
    // No rows gives nothing at all instead of an empty list, so callers must test the result
    // before using it.
    if (rows.isEmpty())
        return std::nullopt;
    QList<SqlStatement> statements;
    for (const QVariantMap &row : rows)
        statements += getSQLStatement(qSectionID, row);
    return statements;
}

} // namespace qtx
