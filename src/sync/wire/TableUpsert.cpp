/*
 * Prepares an SQLite upsert for a table payload, restricted to columns the local table knows.
 */
#include "sync/wire/TableUpsert.h"

#include "database/SqlIdentifier.h"

using namespace Qt::StringLiterals;

namespace qtx {

const ColumnSchema *TableUpsert::findColumn(const QList<ColumnSchema> &columns, const QString &name)
{
    for (const ColumnSchema &column : columns) {
        // The returned pointer refers into the caller's list and is valid only as long as that
        // list is unchanged.
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

QVariant TableUpsert::entry(const Column &column, qsizetype row)
{
    // A column shorter than the others yields an empty QVariant for its missing rows.
    return row < column.values.size() ? column.values.at(row) : QVariant();
}

TableUpsert TableUpsert::build(
    const QString &tableName, const QList<ColumnSchema> &tableColumns, const Table &payload)
{
    TableUpsert upsert;
    QStringList names;
    for (const Column &column : payload.columns) {
        const ColumnSchema *known = findColumn(tableColumns, column.name);
        if (!known) {
            upsert.unknownColumns.append(column.name);
            continue;
        }
        // This points into the payload, which must outlive the result unchanged.
        upsert.columns.append(&column);
        names.append(SqlIdentifier::quoted(known->name));
        // Numbering follows the accepted columns, so columns and parameters match by index: with
        // id, an unknown x and name, the parameters are :c1 and :c2.
        upsert.parameters.append(u":c"_s + QString::number(upsert.columns.size()));
    }
    // With no known column the statement stays empty.
    if (upsert.columns.isEmpty())
        return upsert;
    upsert.sql = u"INSERT OR REPLACE INTO %1 (%2) VALUES (%3)"_s.arg(
        SqlIdentifier::quoted(tableName), names.join(u", "_s), upsert.parameters.join(u", "_s));
    return upsert;
}

} // namespace qtx
