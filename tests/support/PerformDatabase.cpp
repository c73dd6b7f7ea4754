#include "support/PerformDatabase.h"

#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseTransactionManager.h"
#include "database/SqlIdentifier.h"
#include "perform/PerformAuditPrepper.h"
#include "support/EventSpy.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace qtx::test {

QDateTime PerformDatabase::scheduledStart()
{
    return QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
}

PerformDatabase::PerformDatabase()
    : m_builder(m_storage.filePath(QString::fromLatin1(Database::LIVE_FILE)))
    , m_clock(QDateTime(QDate(2026, 3, 2), QTime(10, 30), Qt::UTC))
{
    m_builder.addSampleTemplate().addSampleVisit();
    m_builder.execute(u"DELETE FROM nv_audit_sec_questions"_s);
    m_builder.execute(u"DELETE FROM nv_audit_sections"_s);
    m_builder.execute(
        u"UPDATE nv_audit_perform SET AT_SEQ = NULL, MARK_NUMBER = NULL, SCHDL_START_DATETIME = :start"_s,
        {{u"start"_s, scheduledStart()}});
}

PerformDatabase::~PerformDatabase()
{
    if (m_db)
        m_db->waitForWrites();
}

bool PerformDatabase::open()
{
    if (!m_builder.finish()) {
        m_error = m_builder.errorText();
        return false;
    }
    m_db = std::make_unique<Database>(m_storage.path());
    if (!initDatabase(*m_db)) {
        m_error = u"the database did not open"_s;
        m_db.reset();
        return false;
    }
    return true;
}

bool PerformDatabase::openPrepared(const QStringList &statements, const QStringList &audits)
{
    if (!open())
        return false;
    PerformAuditPrepper prepper(*m_db, m_clock, user());
    Transaction transaction;
    for (const QString &audit : audits.isEmpty() ? QStringList{audit1()} : audits)
        transaction.statements.append(prepper.getPrepperTransaction(audit).statements);
    for (const QString &sql : statements)
        transaction.addStatement(sql);
    return run(transaction);
}

bool PerformDatabase::run(const Transaction &transaction)
{
    DatabaseTransactionManager queue(m_db.get());
    EventSpy<DatabaseTransactionManagerEvent> done(
        &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    queue.addTransaction(transaction);
    if (!done.wait(10000)) {
        m_error = u"the write queue never finished"_s;
        return false;
    }
    const auto event = done.first();
    m_error = event.errorMessage();
    return !event.errorEncountered();
}

QList<QVariantMap> PerformDatabase::rows(const QString &sql, const QVariantMap &parameters) const
{
    QStringList names;
    QVariantList values;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        names.append(it.key());
        values.append(it.value());
    }
    return m_db->executeQuery(sql, names, values).toMaps();
}

QVariant PerformDatabase::value(const QString &sql, const QVariantMap &parameters) const
{
    const QList<QVariantMap> found = rows(sql, parameters);
    return found.isEmpty() ? QVariant() : found.first().first();
}

QStringList PerformDatabase::keys(const QString &table, const QString &auditNumber) const
{
    QStringList result;
    for (const QVariantMap &row :
        rows(u"SELECT SEQ FROM %1 WHERE AUDIT_NO = :audit ORDER BY SEQ"_s.arg(SqlIdentifier::quoted(table)),
            {{u":audit"_s, auditNumber}}))
        result.append(row.value(u"SEQ"_s).toString());
    return result;
}

QStringList PerformDatabase::recordedDeletions() const
{
    QStringList result;
    for (const QVariantMap &row : rows(u"SELECT DELETE_STATEMENT FROM user_deletes ORDER BY rowid"_s))
        result.append(row.value(u"DELETE_STATEMENT"_s).toString());
    return result;
}

} // namespace qtx::test
