#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace qtx {

// What SQL that came with the data may cost when it runs: it stops with an
// error when it runs longer than its budget, makes a text or blob longer than
// the length limit, or gives more rows or bytes than the result limits. Zero
// means no limit.
struct StatementLimits {
    int timeBudgetMs = 0;
    int maxLength = 0;
    int maxRows = 0;
    qint64 maxResultBytes = 0;

    [[nodiscard]] bool isSet() const
    {
        return timeBudgetMs > 0 || maxLength > 0 || maxRows > 0 || maxResultBytes > 0;
    }
};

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
    // Set when stored SQL was spliced into the statement.
    StatementLimits limits;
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
