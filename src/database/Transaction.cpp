/*
 * Builds statements and gathers them, in order, into a transaction. A statement keeps its
 * parameters in two parallel lists, where the name and the value at one index belong together.
 */
#include "database/Transaction.h"

namespace qtx {

SqlStatement::SqlStatement(QString sqlText, QStringList parameterNames, QVariantList parameterValues)
    : text(std::move(sqlText))
    , names(std::move(parameterNames))
    , values(std::move(parameterValues))
{ }

SqlStatement::SqlStatement(QString sqlText, const QVariantMap &parameters)
    : text(std::move(sqlText))
{
    names.reserve(parameters.size());
    values.reserve(parameters.size());
    // A QVariantMap iterates in key order, so {b: 2, a: 1} gives names a, b and values 1, 2.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        names.append(it.key());
        values.append(it.value());
    }
}

SqlStatement &SqlStatement::bind(const QString &name, const QVariant &value)
{
    const qsizetype at = names.indexOf(name);
    if (at >= 0 && at < values.size()) {
        values[at] = value;
    } else {
        names.append(name);
        values.append(value);
    }
    return *this;
}

// Text and limits stay. WriteGate calls this only after its last attempt, since a rerun one by one
// needs the values again.
void SqlStatement::clearParameters()
{
    names.clear();
    values.clear();
}

Transaction &Transaction::addStatement(const SqlStatement &statement)
{
    statements.append(statement);
    return *this;
}

Transaction &Transaction::addStatement(
    const QString &sql, const QStringList &names, const QVariantList &values)
{
    statements.append(SqlStatement(sql, names, values));
    return *this;
}

Transaction &Transaction::addStatement(const QString &sql, const QVariantMap &parameters)
{
    statements.append(SqlStatement(sql, parameters));
    return *this;
}

} // namespace qtx
