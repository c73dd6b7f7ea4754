#pragma once

#include "database/SqlResult.h"
#include "database/Transaction.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace qtx {

class Database;

// SQL that arrives with the template data (tag definitions, validation
// queries) is run only when it is one statement, with nothing after it, that
// SQLite reports read-only and that compiles under an authorizer allowing
// reads alone; so BEGIN, ATTACH, PRAGMA and a second statement are refused.
class StoredSql
{
public:
    StoredSql() = delete;

    [[nodiscard]] static bool isReadOnly(Database &db, const QString &sql, QString *reason = nullptr);

    // A statement a person typed on the query page, which may also write: one
    // statement without transaction control or ATTACH/DETACH, since those
    // would hold back the write gate or reach past it to another file.
    enum class TypedKind { Refused, Read, Write };
    [[nodiscard]] static TypedKind classifyTyped(Database &db, const QString &sql, QString *reason = nullptr);

    // An update into which stored SQL was spliced: one statement that reads and
    // writes nothing but the one column of the one table.
    [[nodiscard]] static bool isColumnUpdate(Database &db, const QString &sql, const QString &table,
        const QString &column, QString *reason = nullptr);

    // The rows, or nothing when the statement is refused, fails or finds no row.
    // Texts in `verified` passed the check before and are not compiled for it
    // again; a text that passes now is added.
    // `limits`, when given, replace the database's own for this statement.
    // `stoppedBy` receives the reason when the limits stopped the statement.
    [[nodiscard]] static SqlResult run(Database &db, const QString &sql, const QStringList &names,
        const QVariantList &values, QSet<QString> *verified = nullptr,
        const StatementLimits *limits = nullptr, QString *stoppedBy = nullptr);

    // The value a one-column row contributes; of several columns, the first by name.
    [[nodiscard]] static QVariant firstValue(const SqlRow &row);
};

} // namespace qtx
