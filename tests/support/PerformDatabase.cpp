/*
 * Takes the sample visit back to its state before instantiation, then lets openPrepared() open the
 * file and run the statements PerformAuditPrepper supplies. The constructor edits through the
 * builder, so its changes are in the file before open() finishes it.
 */
#include "support/PerformDatabase.h"

#include "database/SqlIdentifier.h"
#include "perform/PerformAuditPrepper.h"

using namespace Qt::StringLiterals;

namespace qtx::test {

QDateTime PerformDatabase::scheduledStart()
{
    return QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
}

// The clock starts at 10:30 UTC, 90 minutes after scheduledStart().
PerformDatabase::PerformDatabase()
    : LiveFixture(QDateTime(QDate(2026, 3, 2), QTime(10, 30), Qt::UTC))
{
    builder().addSampleTemplate().addSampleVisit();
    // The sample visit comes instantiated, so its rows are removed again. The upload triggers do
    // not exist until finish(), so none fires on these changes.
    builder().execute(u"DELETE FROM nv_audit_sec_questions"_s);
    builder().execute(u"DELETE FROM nv_audit_sections"_s);
    builder().execute(
        u"UPDATE nv_audit_perform SET AT_SEQ = NULL, MARK_NUMBER = NULL, SCHDL_START_DATETIME = :start"_s,
        {{u"start"_s, scheduledStart()}});
}

bool PerformDatabase::openPrepared(const QStringList &statements, const QStringList &audits)
{
    if (!open())
        return false;
    PerformAuditPrepper prepper(db(), clock(), user());
    Transaction transaction;
    // An empty list means audit1() alone. The test's own statements follow the prepper's in the
    // same transaction, so they see its rows and are rolled back with them.
    for (const QString &audit : audits.isEmpty() ? QStringList{audit1()} : audits)
        transaction.statements.append(prepper.getPrepperTransaction(audit).statements);
    for (const QString &sql : statements)
        transaction.addStatement(sql);
    return run(transaction);
}

QStringList PerformDatabase::keys(const QString &table, const QString &auditNumber) const
{
    QStringList result;
    // A table name cannot be bound as a parameter, so it is quoted into the text.
    for (const QVariantMap &row :
        rows(u"SELECT SEQ FROM %1 WHERE AUDIT_NO = :audit ORDER BY SEQ"_s.arg(SqlIdentifier::quoted(table)),
            {{u":audit"_s, auditNumber}}))
        result.append(row.value(u"SEQ"_s).toString());
    return result;
}

QStringList PerformDatabase::recordedDeletions() const
{
    QStringList result;
    // rowid normally grows with each insert, which gives the order of recording.
    for (const QVariantMap &row : rows(u"SELECT DELETE_STATEMENT FROM user_deletes ORDER BY rowid"_s))
        result.append(row.value(u"DELETE_STATEMENT"_s).toString());
    return result;
}

} // namespace qtx::test
