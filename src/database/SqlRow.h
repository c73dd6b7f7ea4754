#pragma once

#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace qtx {

// One row of a read, its columns read by name. The row is a view into the
// result it came from: every row of a result shares one list of column names
// and one flat list of values, and a copy of a row keeps the result alive.
// Date columns are converted when read, so a column nobody asks for costs
// nothing.
class SqlRow
{
public:
    struct Data : QSharedData {
        // Keys as the reader knows them: the alias, else the table's spelling.
        QStringList columns;
        QList<bool> dateColumns;
        // Row after row, columns.size() values each, as the engine gave them.
        QVariantList values;
    };

    SqlRow() = default;
    SqlRow(QExplicitlySharedDataPointer<const Data> data, qsizetype row);

    // The column's value; with two columns of one name the later one, as in
    // a map filled column by column. An unknown name gives defaultValue.
    [[nodiscard]] QVariant value(const QString &column, const QVariant &defaultValue = {}) const;
    [[nodiscard]] QVariant operator[](const QString &column) const { return value(column); }
    [[nodiscard]] QVariant valueAt(qsizetype column) const;
    [[nodiscard]] bool contains(const QString &column) const { return indexOf(column) >= 0; }
    // The distinct column names in sorted order, as a map keeps them.
    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] bool isEmpty() const { return !m_data || m_data->columns.isEmpty(); }
    // The value under the first name in sorted order, as a map's first().
    [[nodiscard]] QVariant first() const { return isEmpty() ? QVariant() : value(keys().constFirst()); }
    [[nodiscard]] QVariantMap toMap() const;

private:
    [[nodiscard]] qsizetype indexOf(const QString &column) const;

    QExplicitlySharedDataPointer<const Data> m_data;
    qsizetype m_row = 0;
};

} // namespace qtx
