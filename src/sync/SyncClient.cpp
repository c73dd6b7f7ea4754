/*
 * Builds the sync request from the local database, sends it behind a backup, and converts table
 * records from the server into upsert statements. synchronizeDatabase() reads the user's settings
 * and queues the schema read; the rest continues in onSchemaLoaded(), which collects the User
 * record, deletions and dirty rows in that order and hands them to sendRemoteObject(). A failure
 * on the way ends in a failed event instead of a partial upload. processTables() is separate from
 * this path: it works on records passed to it and only fills a transaction.
 */
#include "sync/SyncClient.h"

#include "database/Database.h"
#include "database/DatabaseError.h"
#include "database/SqlIdentifier.h"
#include "database/WriteGate.h"
#include "platform/amf/Base64Encoder.h"
#include "platform/core/ApplicationInfo.h"
#include "platform/core/RuntimeInfo.h"
#include "platform/i18n/ResourceManager.h"
#include "state/SyncProfileUtil.h"
#include "sync/SyncErrorMessage.h"
#include "sync/wire/Column.h"
#include "sync/wire/DeleteStatementPackage.h"
#include "sync/wire/QTXDateFormatter.h"
#include "sync/wire/SyncDateFormatter.h"
#include "sync/wire/TableUpsert.h"

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

const ColumnSchema *findColumn(const TableSchema &table, const QString &name)
{
    return TableUpsert::findColumn(table.columns, name);
}

} // namespace

SyncClient::SyncClient(Database &database, QObject *parent)
    : SyncBase(parent)
    , m_db(&database)
{ }

SyncClient::~SyncClient() = default;

void SyncClient::synchronizeDatabase(const std::optional<QDateTime> &lastSync)
{
    m_isUpdate = lastSync.has_value();
    m_lastSyncDate = lastSync;
    if (!m_db) {
        dispatchFailed(ResourceManager::instance().getString(u"UnknownError"_s));
        return;
    }

    // The row with the lowest id supplies the profile and language, and replaces a syncLanguage
    // set before this call. Without a row the earlier values stay, and setUser() sends the default
    // profile if none is known.
    const SqlResult rows
        = m_db->executeQuery(u"SELECT sync_profile, language, last_sync_date FROM users ORDER BY id"_s);
    if (!rows.isEmpty()) {
        const SqlRow row = rows.first();
        m_syncProfile = row.text(u"sync_profile"_s);
        syncLanguage = row.text(u"language"_s);
        const QDateTime stored = row.dateTime(u"last_sync_date"_s);
        // Only a valid date is stored, so a set m_storedLastSync can be used without another
        // check.
        if (stored.isValid())
            m_storedLastSync = stored;
        log().info(u"Sync profile: {0}"_s, m_syncProfile);
    }

    // The schema is read through the write gate, so every write queued before
    // the sync has landed before the dirty rows are read.
    log().info(u"Load DB schema"_s);
    // The task fills this list and the completion callback reads it, possibly after this method
    // has returned; the shared pointer keeps it alive for both.
    auto schema = std::make_shared<QList<TableSchema>>();
    m_db->writeGate()->submitTask(
        [schema](SqliteConnection &connection) {
            WriteResult result;
            QString error;
            *schema = connection.loadSchema(&error);
            if (!error.isEmpty()) {
                result.ok = false;
                result.error = error;
            }
            return result;
        },
        this,
        [this, schema](const WriteResult &result) {
            // In a first sync a failed read is only logged: no local changes are uploaded then, so
            // the request can go out without the schema.
            if (!result.ok) {
                log().error(u"Error loading the database schema: {0}"_s, result.error);
                // Without the schema no dirty row could go up, and the
                // server's file would then replace them unsent.
                if (m_isUpdate) {
                    dispatchFailed(ResourceManager::instance().getString(u"UnknownError"_s));
                    return;
                }
            }
            onSchemaLoaded(*schema);
        });
    // Queued right behind the read of the schema: a write that comes later
    // would land in the file the server's answer replaces.
    if (m_writeHoldOwner)
        m_db->files().holdWritesForSync(m_writeHoldOwner);
}

// setUser() has to come first, because the default deletionCutOff() reads the date it puts into
// m_user. The request list is positional: the User record, then for an update the delete package,
// then one Table for each table with dirty rows. A first sync sends the User record alone.
void SyncClient::onSchemaLoaded(const QList<TableSchema> &schema)
{
    log().info(u"DB schema loaded"_s);
    setUser();
    log().info(u"User set"_s);
    QVariantList request{m_user.toVariant()};
    if (m_isUpdate) {
        try {
            appendDeletions(request);
            appendTables(request, schema);
        } catch (const DatabaseError &error) {
            // A read that failed would leave changes out of the request, and
            // the server's file would then replace them unsent.
            log().error(u"The changes to upload could not be read: {0}"_s, QString::fromUtf8(error.what()));
            dispatchFailed(ResourceManager::instance().getString(u"UnknownError"_s));
            return;
        }
    }
    log().info(u"Now sending prepared data"_s);
    sendRemoteObject(request);
}

// Starts from an empty User, so nothing of an earlier run is carried over. Without a last sync
// date the record gets User::initialSyncDate(), and an empty profile gives way to the default one.
void SyncClient::setUser()
{
    m_user = User();
    m_user.name = username();
    m_user.previousUser = QString();
    m_user.lastSyncDate = m_isUpdate && m_lastSyncDate ? *m_lastSyncDate : User::initialSyncDate();
    m_user.systemPlatform = RuntimeInfo::deviceOS();
    m_user.versionNo = ApplicationInfo::getVersionNumber();
    m_user.activationCode = m_code;
    m_user.syncLanguage = syncLanguage;
    m_user.syncProfile = m_syncProfile.isEmpty() ? SyncProfileUtil::getDefaultSyncProfile() : m_syncProfile;
}

// Depends on setUser() having run for this request; before that the date is the one of an earlier
// run or of an empty User.
QDateTime SyncClient::deletionCutOff() const
{
    return m_user.lastSyncDate;
}

// A deletion is sent when either of its dates is at or after the cut-off: with a cut-off of 10:00,
// one created at 09:00 and modified at 10:00 goes up, one with both dates at 09:00 does not. The
// package is appended even when it is empty, which keeps the tables behind it at the same
// positions in the request.
void SyncClient::appendDeletions(QVariantList &request)
{
    log().info(u"Check for delete statements"_s);
    const QDateTime cutOff = deletionCutOff();
    const SqlResult rows
        = m_db->executeQuery(u"SELECT DELETE_STATEMENT FROM user_deletes "
                             "WHERE MODIFY_DATE >= :modify_date OR CREATE_DATE >= :create_date"_s,
            {u":modify_date"_s, u":create_date"_s}, {cutOff, cutOff}, false);
    DeleteStatementPackage package;
    for (const SqlRow &row : rows)
        package.statements.append(row.text(u"DELETE_STATEMENT"_s));
    if (package.statements.isEmpty())
        log().info(u"No delete statements found"_s);
    else
        log().info(u"{0} delete statements created"_s, package.statements.size());
    request.append(package.toVariant());
    log().info(u"Delete package created and added to request"_s);
}

// Two passes, so that an exact name anywhere in the schema wins over a partial match that stands
// earlier. The second pass asks whether the sync name contains the table name: "V_ORDERS_B" finds
// a table "orders", while "ORD" does not. Empty table names are left out because every string
// contains the empty one. The returned pointer refers to an element of `schema` and is valid only
// as long as that list is unchanged.
const TableSchema *SyncClient::findSchemaTable(
    const QList<TableSchema> &schema, const QString &syncName) const
{
    for (const TableSchema &table : schema) {
        if (table.name.compare(syncName, Qt::CaseInsensitive) == 0)
            return &table;
    }
    const QString upperSync = syncName.toUpper();
    for (const TableSchema &table : schema) {
        if (!table.name.isEmpty() && upperSync.contains(table.name.toUpper())) {
            log().warn(u"Sync table {0} has no table of its own name; using {1}"_s, syncName, table.name);
            return &table;
        }
    }
    return nullptr;
}

void SyncClient::appendTables(QVariantList &request, const QList<TableSchema> &schema)
{
    // Without the list of tables there is nothing to upload; a list that is
    // there but cannot be read fails the request.
    const bool listed = std::any_of(schema.cbegin(), schema.cend(), [](const TableSchema &table) {
        return table.name.compare(u"nv_sync_tables"_s, Qt::CaseInsensitive) == 0;
    });
    if (!listed)
        return;
    // Only tables with direction 'B' are uploaded, and SYNC_ORDER sets the order of their payloads
    // in the request.
    const SqlResult syncTables = m_db->executeQuery(
        u"SELECT TABLE_NAME FROM nv_sync_tables WHERE SYNC_DIRECTION = 'B' ORDER BY SYNC_ORDER ASC"_s, {}, {},
        false);
    for (const SqlRow &row : syncTables) {
        const QString name = row.text(u"TABLE_NAME"_s);
        log().info(u"Now processing table: {0}"_s, name);
        const TableSchema *table = findSchemaTable(schema, name);
        // A listed table that is missing locally does not stop the sync; the remaining tables
        // still go up.
        if (!table) {
            log().error(u"Sync table {0} is not in the local database; it is not uploaded"_s, name);
            continue;
        }
        // An empty result means no flag column or no dirty row, so a table without changes adds
        // nothing to the request.
        if (std::optional<Table> payload = dirtyRows(name, *table))
            request.append(payload->toVariant());
    }
}

// Builds the payload by column, not by row: each Column gets one value per dirty row, in the same
// row order, so the values at index 2 of all columns together form the third row. That is why a
// null or bad value is appended as an empty QVariant and not skipped; skipping it would shift the
// later rows of that column. The payload carries the sync name, while the query uses the name of
// the local table.
std::optional<Table> SyncClient::dirtyRows(const QString &syncName, const TableSchema &table)
{
    const QString dirtyColumn = QString(DIRTY_FLAG_COLUMN);
    if (!findColumn(table, dirtyColumn)) {
        log().error(u"Sync table {0} has no {1} column; it is not uploaded"_s, syncName, dirtyColumn);
        return std::nullopt;
    }
    Table payload;
    payload.name = syncName;
    // For this one column the type sent differs from the schema's. The value loop below has no
    // case for CLOB, so its text goes up as it was read.
    const bool templateFields = table.name.toUpper() == u"NVI_EPSF_DTLS"_s;
    for (const ColumnSchema &schemaColumn : table.columns) {
        if (schemaColumn.name.compare(dirtyColumn, Qt::CaseInsensitive) == 0)
            continue;
        Column column;
        column.name = schemaColumn.name;
        column.type = templateFields && schemaColumn.name.toUpper() == u"EPSF_TMPL_FIELDS"_s
            ? QString(Column::TYPE_CLOB)
            : schemaColumn.type;
        payload.columns.append(column);
    }

    // Identifiers cannot be bound as SQL parameters, so they are quoted into the text. Both go
    // into a single arg() call, which keeps a "%2" inside the table name from being replaced.
    const SqlResult rows
        = m_db->executeQuery(u"SELECT * FROM %1 WHERE %2 = 'Y'"_s.arg(
                                 SqlIdentifier::quoted(table.name), SqlIdentifier::quoted(dirtyColumn)),
            {}, {}, false);
    if (rows.isEmpty())
        return std::nullopt;
    log().info(u"Table data found, rows: {0}"_s, rows.size());

    const QString blob = QString(Column::TYPE_BLOB);
    const QString date = QString(Column::TYPE_DATE);
    for (Column &column : payload.columns) {
        column.values.reserve(rows.size());
        for (const SqlRow &row : rows) {
            // Looked up by name and not by position, since SELECT * also returns the flag column
            // that the payload leaves out.
            const QVariant value = row.value(column.name);
            if (value.isNull() || !value.isValid()) {
                column.values.append(QVariant());
            } else if (column.type == blob) {
                column.values.append(Base64Encoder::encode(value.toByteArray()));
            } else if (column.type == date) {
                // toDateTime() can also turn plain text into a date, so the check asks in addition
                // that the row delivered a real QDateTime. Anything else is logged and sent as
                // null, and the rest of the table still goes up.
                const QDateTime when = value.toDateTime();
                if (value.metaType().id() == QMetaType::QDateTime && when.isValid()) {
                    column.values.append(SyncDateFormatter::formatDate(when));
                } else {
                    log().error(u"BAD DATE: table={0} , column={1}"_s, table.name, column.name);
                    log().error(u"BAD DATE: {0}"_s, value.toString());
                    column.values.append(QVariant());
                }
            } else {
                column.values.append(value);
            }
        }
    }
    return payload;
}

// The backup has to be finished before the call leaves, and a failed one ends the run here. The
// progress event says that the call was handed to the remote object, not that the server has
// answered.
void SyncClient::sendRemoteObject(const QVariant &argument)
{
    QString error;
    if (!performBackupOperation(&error)) {
        dispatchBackupFailed(error);
        return;
    }
    SyncBase::sendRemoteObject(argument);
    dispatchProgress(SynchronizationEvent::PROGRESS_CODE_DATA_SENT);
}

// Also false when the database object is gone, since the QPointer is null then; in that case
// `error` is left untouched and the logged reason is empty.
bool SyncClient::performBackupOperation(QString *error)
{
    return m_db && m_db->setBackupDatabase(error);
}

void SyncClient::dispatchBackupFailed(const QString &reason)
{
    // Without a copy of the live file the request must not leave: the swap
    // that follows could otherwise lose what the server failed to apply.
    log().error(u"Backup of the live database failed: {0}"_s, reason);
    dispatchFailed(ResourceManager::instance().getString(QString(BACKUP_FAILED_KEY)));
}

void SyncClient::handleRemoteFault(const RemoteFault &fault)
{
    dispatchFailed(SyncErrorMessage::faultToMessage(fault));
}

// Works record by record and only adds statements to `transaction`. When a value throws in the
// middle, the rows added before it are still in there, so the caller must not run that transaction
// as if it were complete.
int SyncClient::processTables(
    const QList<Table> &tables, int start, Transaction &transaction, const QStringList &allowedTables)
{
    const QList<TableSchema> schema = m_db ? m_db->loadSchema() : QList<TableSchema>();
    const QString blob = QString(Column::TYPE_BLOB);
    const QString clob = QString(Column::TYPE_CLOB);
    const QString date = QString(Column::TYPE_DATE);
    int added = 0;
    // A negative `start` counts as 0, and one at or past the end adds nothing and returns 0. With
    // three records and a start of 1, the second and third are processed.
    for (qsizetype t = qMax(0, start); t < tables.size(); ++t) {
        const Table &record = tables.at(t);
        if (record.columns.isEmpty())
            continue;
        const TableSchema *table = nullptr;
        for (const TableSchema &candidate : schema) {
            if (candidate.name.compare(record.name, Qt::CaseInsensitive) == 0)
                table = &candidate;
        }
        if (!table) {
            log().error(u"Table {0} is not in the local database; its rows are skipped"_s, record.name);
            continue;
        }
        // The check uses the local spelling of the name, ignoring case; an empty list accepts all
        // tables of the schema.
        if (!allowedTables.isEmpty() && !allowedTables.contains(table->name, Qt::CaseInsensitive)) {
            log().error(u"Table {0} is not accepted here; its rows are skipped"_s, record.name);
            continue;
        }

        // Built once per record and shared by its rows. The values below are collected in the
        // order of upsert.columns, which has to agree with the parameters of the statement.
        const TableUpsert upsert = TableUpsert::build(table->name, table->columns, record);
        for (const QString &unknown : upsert.unknownColumns) {
            log().warn(u"Column {0} of table {1} is not in the local database; it is skipped"_s, unknown,
                record.name);
        }
        if (upsert.isEmpty())
            continue;

        for (qsizetype row = 0; row < upsert.rowCount(); ++row) {
            QVariantList values;
            values.reserve(upsert.columns.size());
            for (const Column *column : upsert.columns) {
                const QVariant entry = TableUpsert::entry(*column, row);
                // Nulls are sorted out first, so the decoders get only real entries. BLOB and CLOB
                // entries are decoded from Base64 and dates are parsed from text; other types are
                // bound as strings, numbers included.
                if (entry.isNull() || !entry.isValid())
                    values.append(QVariant());
                else if (column->type == blob)
                    values.append(Base64Encoder::decode(entry.toString()));
                else if (column->type == clob)
                    values.append(Base64Encoder::decodeToString(entry.toString()));
                else if (column->type == date)
                    values.append(QTXDateFormatter::dateStringToObject(entry.toString()));
                else
                    values.append(entry.toString());
            }
            transaction.addStatement(upsert.sql, upsert.parameters, values);
            ++added;
        }
        // Several records can address the same table; its name is listed once.
        if (!transaction.tables.contains(table->name))
            transaction.tables.append(table->name);
    }
    return added;
}

} // namespace qtx

#include "moc_SyncClient.cpp"
