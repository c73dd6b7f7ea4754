#pragma once

#include "controls/SearchParameter.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace qtx {

// The condition one criterion adds to a search query: a comparison of
// table.field with one bound parameter named ":" + table + "_" + field, so two
// criteria on columns of the same name in different tables never share a name.
// The value never becomes part of the text: the text is the same for every value.
class SearchCondition
{
public:
    // No condition and no parameter.
    SearchCondition() = default;

    // table.field = :table_field
    [[nodiscard]] static SearchCondition equals(
        const QString &table, const QString &field, const QVariant &value);
    // table.field LIKE :table_field, the value between two "%". A "%" or "_" in
    // the text stays a wildcard, as in any LIKE pattern; ASCII letters match
    // without regard to case.
    [[nodiscard]] static SearchCondition contains(
        const QString &table, const QString &field, const QString &text);

    // A typed text criterion: the text trimmed of white space at both ends;
    // nothing when that is empty, else equality with the trimmed text
    // (matchExact) or the trimmed text anywhere in the column.
    [[nodiscard]] static SearchCondition forText(
        const QString &table, const QString &field, const QString &text, bool matchExact);

    // table.field <comparison> :table_field<suffix>, the day bound as the
    // instant SearchOperator gives for the comparison; nothing for no day. The
    // suffix keeps the two ends of a range on one column apart.
    [[nodiscard]] static SearchCondition forDay(const QString &table, const QString &field,
        QLatin1StringView comparison, QDate day, const QString &suffix = {});

    [[nodiscard]] static QString parameterName(const QString &table, const QString &field);
    // Both names set and plain identifiers; any other criterion gives no condition.
    [[nodiscard]] static bool isConfigured(const QString &table, const QString &field);

    // The condition ending in one blank, or "".
    [[nodiscard]] const QString &clause() const { return m_clause; }
    [[nodiscard]] const QList<SearchParameter> &parameters() const { return m_parameters; }
    [[nodiscard]] bool isEmpty() const { return m_clause.isEmpty(); }

private:
    static SearchCondition compare(const QString &table, const QString &field, QLatin1StringView op,
        const QVariant &value, const QString &suffix = {});

    QString m_clause;
    QList<SearchParameter> m_parameters;
};

} // namespace qtx
