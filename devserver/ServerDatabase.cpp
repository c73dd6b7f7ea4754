/*
 * Keeps a master SQLite file and a separate archive of report rows, applies uploads to the master
 * and copies it into files for users. create() or open() has to succeed first: both end in
 * loadSchema(), which fills m_tables with the columns and key of the tables found. Deletions and
 * uploaded rows are then checked against that map, and their SQL takes its table names from it,
 * not from the request. The master connection stays open between calls, while the archive is
 * opened anew for each reportsForVisit().
 */
#include "devserver/ServerDatabase.h"

#include "database/ServerSchema.h"
#include "database/SqlIdentifier.h"
#include "platform/amf/Base64Encoder.h"
#include "platform/core/WholeFile.h"
#include "sync/wire/Column.h"
#include "sync/wire/DeleteStatementText.h"
#include "sync/wire/QTXDateFormatter.h"
#include "sync/wire/SyncDateFormatter.h"
#include "sync/wire/TableUpsert.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// False when the file cannot be read, with *script left as it was; create() takes that as a script
// that is not there and goes on.
bool readScript(const QString &path, QString *script)
{
    const std::optional<QByteArray> bytes = WholeFile::read(path);
    if (bytes)
        *script = QString::fromUtf8(*bytes);
    return bytes.has_value();
}

// Runs several statements in one go and stops at the first that fails. SQLite allocates the
// message, so it has to be released with sqlite3_free(), which accepts null.
bool execScript(sqlite3 *db, const QString &sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(message ? message : "unknown error");
    sqlite3_free(message);
    return false;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

ServerDatabase::ServerDatabase() = default;
ServerDatabase::~ServerDatabase() = default;

// Starts from nothing: master and archive files already in the folder are deleted with their data.
bool ServerDatabase::create(const QString &folder, const QString &dataFolder, QString *error)
{
    QDir dir(folder);
    if (!dir.mkpath(u"."_s)) {
        setError(error, u"cannot create %1"_s.arg(folder));
        return false;
    }
    for (QLatin1StringView name : {MASTER_FILE, ARCHIVE_FILE}) {
        const QString path = dir.filePath(name);
        // The tables are created in an empty file. A journal left beside it could be taken by
        // SQLite for the new file's own and rolled back into it.
        QFile::remove(path);
        QFile::remove(path + u"-journal"_s);
    }
    m_folder = folder;
    if (!m_master.open(dir.filePath(QString(MASTER_FILE)), error))
        return false;
    if (!execScript(m_master.handle(), u"PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF"_s, error)
        || !ServerSchema::createTables(m_master, error))
        return false;

    QString script;
    // A missing script is skipped, but one that fails ends create(). The script runs inside one
    // transaction, so it must not begin or commit its own; the semicolon before COMMIT closes a
    // last statement that lacks one.
    if (readScript(QDir(dataFolder).filePath(QString(DATA_SCRIPT)), &script)
        && !execScript(m_master.handle(), u"BEGIN;"_s + script + u";COMMIT;"_s, error))
        return false;

    // The archive holds report rows in the shape of nv_reports.
    SqliteConnection archive;
    if (!archive.open(dir.filePath(QString(ARCHIVE_FILE)), error))
        return false;
    QString reportsDdl;
    for (const QString &statement : ServerSchema::tableStatements()) {
        // The space after the name keeps out tables whose names merely begin with nv_reports, so
        // the match depends on how the schema spaces its statements.
        if (statement.contains(u"CREATE TABLE nv_reports "_s, Qt::CaseInsensitive))
            reportsDdl = statement;
    }
    if (reportsDdl.isEmpty() || !execScript(archive.handle(), reportsDdl, error))
        return false;
    if (readScript(QDir(dataFolder).filePath(QString(REPORTS_SCRIPT)), &script)
        && !execScript(archive.handle(), script, error))
        return false;
    archive.close();
    return loadSchema(error);
}

// Opens just the master; reportsForVisit() finds the archive later through m_folder.
bool ServerDatabase::open(const QString &folder, QString *error)
{
    m_folder = folder;
    if (!m_master.open(QDir(folder).filePath(QString(MASTER_FILE)), error))
        return false;
    return loadSchema(error);
}

// m_tables is not read again here, so a table that a script adds stays unknown to uploads.
bool ServerDatabase::runScript(const QString &sql, QString *error)
{
    return execScript(m_master.handle(), sql, error);
}

// Replaces the whole map, so pointers from findTable() must not be kept across it. A file without
// tables counts as a failure.
bool ServerDatabase::loadSchema(QString *error)
{
    m_tables.clear();
    const QList<TableSchema> schema = m_master.loadSchema(error);
    for (const TableSchema &table : schema) {
        TableInfo info{table.name, table.columns, {}};
        SqlResult rows;
        if (m_master.query(u"SELECT name FROM pragma_table_info(:table) WHERE pk > 0 ORDER BY pk"_s,
                {u":table"_s}, {table.name}, &rows, error)) {
            for (const SqlRow &row : rows)
                info.keyColumns.append(row.text(u"name"_s));
        }
        m_tables.insert(table.name.toUpper(), info);
    }
    return !m_tables.isEmpty();
}

// Finds a table whatever the case of its name, or gives null. The entry carries the schema's own
// spelling, which callers put into their SQL.
const ServerDatabase::TableInfo *ServerDatabase::findTable(const QString &name) const
{
    auto it = m_tables.constFind(name.toUpper());
    return it == m_tables.constEnd() ? nullptr : &it.value();
}

bool ServerDatabase::hasTable(const QString &name) const
{
    return findTable(name) != nullptr;
}

// A refused deletion or row adds to the errors but does not stop the rest, which is still
// committed. If BEGIN fails, nothing is applied.
ServerDatabase::ApplyResult ServerDatabase::applyUpload(
    const QStringList &deletions, const QList<Table> &tables)
{
    ApplyResult result;
    QString error;
    if (!m_master.execute(u"BEGIN"_s, &error)) {
        result.errors.append(error);
        return result;
    }
    // Deletions first: a row deleted and made again on the device comes up
    // as a dirty row after its deletion, and must survive it.
    for (const QString &statement : deletions) {
        if (applyDeletion(statement, &error))
            ++result.deletions;
        else
            result.errors.append(u"deletion refused (%1): %2"_s.arg(error, statement));
    }
    for (const Table &table : tables)
        result.rows += applyTable(table, result.errors);
    if (!m_master.execute(u"COMMIT"_s, &error)) {
        result.errors.append(u"commit failed: "_s + error);
        m_master.execute(u"ROLLBACK"_s);
    }
    return result;
}

// The received text is never run. Its parsed parts are checked against the table's key, and a new
// DELETE is built with the schema's names and bound values.
bool ServerDatabase::applyDeletion(const QString &statement, QString *error)
{
    const std::optional<DeleteStatementText::Parts> parts = DeleteStatementText::parse(statement);
    if (!parts) {
        setError(error, u"not a single-table deletion by key"_s);
        return false;
    }
    const TableInfo *table = findTable(parts->table);
    if (!table) {
        setError(error, u"unknown table"_s);
        return false;
    }
    // The condition names every key column of the table once, so one
    // recorded deletion removes at most the one row it was recorded for.
    QStringList conditions;
    QVariantList values;
    // Goes by the table's key, not the statement's order: for the key (A, B) and a condition on b
    // and a, A is bound as :k0 and B as :k1.
    for (const QString &key : table->keyColumns) {
        qsizetype found = -1;
        for (qsizetype i = 0; i < parts->keyColumns.size(); ++i) {
            if (key.compare(parts->keyColumns.at(i), Qt::CaseInsensitive) == 0)
                found = i;
        }
        if (found < 0)
            break;
        conditions.append(u"%1 = :k%2"_s.arg(SqlIdentifier::quoted(key)).arg(values.size()));
        values.append(parts->values.at(found));
    }
    // A table without a key is refused, as its WHERE would be empty, and so is a condition that
    // misses a key column. The last test catches extra ones: three conditions on a two-column key
    // find both columns, but 3 is not 2.
    if (table->keyColumns.isEmpty() || conditions.size() != table->keyColumns.size()
        || parts->keyColumns.size() != table->keyColumns.size()) {
        setError(error, u"the condition is not on the table's key"_s);
        return false;
    }
    QStringList names;
    for (qsizetype i = 0; i < values.size(); ++i)
        names.append(u":k%1"_s.arg(i));
    return m_master.execute(SqlStatement(u"DELETE FROM %1 WHERE %2"_s.arg(
                                             SqlIdentifier::quoted(table->name), conditions.join(u" AND "_s)),
                                names, values),
        error);
}

// Returns how many rows were written. Unknown columns are reported and the row goes in with the
// others; a row that fails does not hold back those after it.
int ServerDatabase::applyTable(const Table &table, QStringList &errors)
{
    if (table.columns.isEmpty())
        return 0;
    const TableInfo *info = findTable(table.name);
    if (!info) {
        errors.append(u"unknown table %1"_s.arg(table.name));
        return 0;
    }
    const TableUpsert upsert = TableUpsert::build(info->name, info->columns, table);
    for (const QString &unknown : upsert.unknownColumns)
        errors.append(u"unknown column %1 of %2"_s.arg(unknown, table.name));
    if (upsert.isEmpty())
        return 0;
    int applied = 0;
    for (qsizetype row = 0; row < upsert.rowCount(); ++row) {
        // Filled in the order of upsert.columns, one value per column, to line up with
        // upsert.parameters.
        QVariantList values;
        bool readable = true;
        for (const Column *column : upsert.columns) {
            const QVariant value = TableUpsert::entry(*column, row);
            if (value.isNull() || !value.isValid()) {
                values.append(QVariant());
            } else if (column->type == Column::TYPE_BLOB) {
                // Binary values arrive as Base64 text and are stored as bytes; reportsForVisit()
                // encodes them again on the way out.
                values.append(Base64Encoder::decode(value.toString()));
            } else if (column->type == Column::TYPE_DATE) {
                try {
                    values.append(QTXDateFormatter::dateStringToObject(value.toString()));
                } catch (const QTXDateFormatter::ParseError &) {
                    // No value was appended for this column, so the list is too short to bind; the
                    // flag keeps the row from being executed.
                    readable = false;
                }
            } else {
                values.append(value);
            }
        }
        QString error;
        if (!readable) {
            errors.append(u"unreadable date in a row of %1"_s.arg(table.name));
        } else if (m_master.execute(SqlStatement(upsert.sql, upsert.parameters, values), &error)) {
            ++applied;
        } else {
            errors.append(u"row of %1: %2"_s.arg(table.name, error));
        }
    }
    return applied;
}

bool ServerDatabase::buildUserFile(const QString &target, QString *error)
{
    // VACUUM INTO refuses a target that already has content. It also fails inside a transaction,
    // so this must not be called while one is open on the master.
    QFile::remove(target);
    SqlResult rows;
    // VACUUM INTO writes a compact, consistent copy in one pass.
    if (!m_master.query(u"VACUUM INTO :target"_s, {u":target"_s}, {target}, &rows, error))
        return false;
    SqliteConnection file;
    if (!file.open(target, error))
        return false;
    // The triggers are created through the copy's own connection, which leaves the master
    // unchanged. The result is kept in a variable so that the file is closed on failure too.
    const bool ok = execScript(file.handle(), u"PRAGMA journal_mode = DELETE"_s, error)
        && ServerSchema::createTriggers(file, error);
    file.close();
    return ok;
}

// Gives one table with the rows of all matching audits, or an empty list when there are none or a
// step fails. Master and archive are separate files on separate connections, so the audits are
// read first and the reports fetched for each.
QList<Table> ServerDatabase::reportsForVisit(const QString &visitNo, QString *error)
{
    QList<Table> tables;
    SqliteConnection archive;
    if (!archive.open(QDir(m_folder).filePath(QString(ARCHIVE_FILE)), error))
        return tables;
    // Which facilities and audit types the visit covers is the master's knowledge.
    SqlResult audits;
    // DISTINCT matters: two audits of the same facility and type in one visit would otherwise
    // bring the same reports twice.
    if (!m_master.query(u"SELECT DISTINCT f.CUS_SEQ, a.AUDIT_TYPE FROM nv_audits a "
                        "JOIN nv_facility f ON f.CUS_CODE = a.FACILITY_CODE WHERE a.VISIT_NO = :visit"_s,
            {u":visit"_s}, {visitNo}, &audits, error))
        return tables;

    const TableInfo *info = findTable(u"nv_reports"_s);
    if (!info)
        return tables;
    Table table;
    table.name = info->name;
    // Columns come from the master's schema, whose nv_reports statement also made the archive's
    // table, so the names match.
    for (const ColumnSchema &schemaColumn : info->columns) {
        Column column;
        column.name = schemaColumn.name;
        column.type = schemaColumn.type;
        table.columns.append(column);
    }
    for (const SqlRow &audit : audits) {
        SqlResult reports;
        if (!archive.query(u"SELECT * FROM nv_reports WHERE FACILITY_NO = :facility AND AUDIT_TYPE = :type "
                           "ORDER BY SEQ"_s,
                {u":facility"_s, u":type"_s}, {audit.value(u"CUS_SEQ"_s), audit.value(u"AUDIT_TYPE"_s)},
                &reports, error))
            return {};
        for (const SqlRow &report : reports) {
            // Values are kept by column, so row n is the n-th value of each. Every column gets one
            // value per report, null included, or later rows would shift: audits with 3 and 2
            // reports leave 5 values in each column.
            for (Column &column : table.columns) {
                const QVariant value = report.value(column.name);
                // Null is sent as null before the type is looked at. Binary values become Base64,
                // long text becomes UTF-8 and then Base64, and dates go through the sync
                // formatter.
                if (value.isNull())
                    column.values.append(QVariant());
                else if (column.type == Column::TYPE_BLOB)
                    column.values.append(Base64Encoder::encode(value.toByteArray()));
                else if (column.type == Column::TYPE_CLOB)
                    column.values.append(Base64Encoder::encode(value.toString().toUtf8()));
                else if (column.type == Column::TYPE_DATE)
                    column.values.append(SyncDateFormatter::formatDate(value.toDateTime()));
                else
                    column.values.append(value);
            }
        }
    }
    // All columns are equally long, so the first one tells whether any report was found; a table
    // without rows is left out.
    if (!table.columns.first().values.isEmpty())
        tables.append(table);
    return tables;
}

} // namespace qtx
