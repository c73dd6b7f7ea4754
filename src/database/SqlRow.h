#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace qtx {

// One row of a read, its columns read by name. The row is a view into the
// result it came from: every row of a result shares one list of column names,
// one flat list of cells and one buffer of text and blob bytes, and a copy of
// a row keeps the result alive. Values become QVariants, QStrings and
// QDateTimes only when a column is read, so a column nobody asks for costs
// nothing.
class SqlRow
{
public:
    // One value as the engine gave it, in 16 bytes: numbers in place, texts
    // (UTF-8) and blobs as a span of the result's byte buffer.
    struct Cell {
        enum class Kind : quint8 { Null, Integer, Real, Text, Blob, Variant };
        union {
            qint64 integer;
            double real;
            // Text and Blob: where the bytes start; Variant: the index in variants.
            qint64 offset;
        };
        qint32 size;
        Kind kind;
    };

    struct Data : QSharedData {
        // Keys as the reader knows them: the alias, else the table's spelling.
        QStringList columns;
        QList<bool> dateColumns;
        // Row after row, columns.size() cells each.
        QList<Cell> cells;
        // While filling, sized ahead and filled up to bytesUsed.
        QByteArray bytes;
        qsizetype bytesUsed = 0;
        // Values handed in that are none of the engine's kinds, kept as given.
        QVariantList variants;

        // Sets the names and which of them hold dates.
        void setColumns(const QStringList &names, const QList<bool> &dates);
        // A scan from the last column back: a read names one of a few
        // columns, and most names differ in length, so this costs less than
        // hashing the name would.
        [[nodiscard]] qsizetype indexOf(QStringView name) const;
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

    // What value(column).toString(), .toLongLong(), .toDouble(),
    // .toDateTime() and .isNull() give, without building a QVariant where the
    // stored kind already fits.
    [[nodiscard]] QString text(const QString &column) const;
    [[nodiscard]] qint64 integer(const QString &column) const;
    [[nodiscard]] double real(const QString &column) const;
    [[nodiscard]] QDateTime dateTime(const QString &column) const;
    [[nodiscard]] bool isNull(const QString &column) const;

private:
    friend class SqlResult;

    [[nodiscard]] qsizetype indexOf(const QString &column) const
    {
        return m_data ? m_data->indexOf(column) : -1;
    }
    // valueAt for a column known to exist: a read by name has checked it already.
    [[nodiscard]] QVariant valueOf(qsizetype column) const;
    // The typed reads: fast(cell, isDateColumn) where the stored kind fits,
    // else convert(valueAt(column)).
    template <typename T, typename Fast, typename Convert>
    [[nodiscard]] T read(const QString &column, Fast fast, Convert convert) const;

    QExplicitlySharedDataPointer<const Data> m_data;
    qsizetype m_row = 0;
};

} // namespace qtx
