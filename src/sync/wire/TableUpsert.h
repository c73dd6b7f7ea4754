#pragma once

#include "database/SqliteConnection.h"
#include "sync/wire/Table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qtx {

// The statement that writes the rows of a table payload into a table of a
// schema: INSERT OR REPLACE over the payload's columns the table has, named
// as the schema spells them and quoted. The schema may come from a file the
// server built, so parameters are numbered, never named after a column.
class TableUpsert
{
public:
    // Empty sql when the table knows none of the payload's columns.
    [[nodiscard]] static TableUpsert build(
        const QString &tableName, const QList<ColumnSchema> &tableColumns, const Table &payload);

    // The column of the schema with that name in any letter case, or none.
    [[nodiscard]] static const ColumnSchema *findColumn(
        const QList<ColumnSchema> &columns, const QString &name);
    // The column's entry for the row; a short column reads as null.
    [[nodiscard]] static QVariant entry(const Column &column, qsizetype row);

    QString sql;
    QStringList parameters;
    // The payload's columns in the statement's order.
    QList<const Column *> columns;
    // The payload's columns the table does not have; they are left out.
    QStringList unknownColumns;

    [[nodiscard]] bool isEmpty() const { return sql.isEmpty(); }
    // The number of rows the payload carries (the length of its first written column).
    [[nodiscard]] qsizetype rowCount() const
    {
        return columns.isEmpty() ? 0 : columns.first()->values.size();
    }
};

} // namespace qtx
