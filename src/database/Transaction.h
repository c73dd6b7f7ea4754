#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace qtx {

// One prepared statement of a transaction: its SQL text and its named
// parameter values. Names may be written with or without the leading colon.
struct SqlStatement {
    SqlStatement() = default;
    explicit SqlStatement(
        QString sqlText, QStringList parameterNames = {}, QVariantList parameterValues = {});
    SqlStatement(QString sqlText, const QVariantMap &parameters);

    // Sets the value of a parameter, replacing an earlier value of the same name.
    SqlStatement &bind(const QString &name, const QVariant &value);
    void clearParameters();

    QString text;
    QStringList names;
    QVariantList values;
};

// An ordered list of statements that take effect together or not at all.
// `tables` and `columns` name what the statements write; they are for
// information only.
class Transaction
{
public:
    Transaction() = default;

    Transaction &addStatement(const SqlStatement &statement);
    Transaction &addStatement(
        const QString &sql, const QStringList &names = {}, const QVariantList &values = {});
    Transaction &addStatement(const QString &sql, const QVariantMap &parameters);

    [[nodiscard]] bool isEmpty() const { return statements.isEmpty(); }

    QList<SqlStatement> statements;
    QStringList tables;
    QStringList columns;
};

} // namespace qtx
