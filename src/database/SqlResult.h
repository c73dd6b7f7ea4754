#pragma once

#include "database/SqlRow.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <iterator>

namespace qtx {

// The rows of one read. Building one costs a list of 16-byte cells and one
// buffer of text bytes for the whole result, whatever its size, and freeing it
// as little; a caller walks it like a list of rows and reads each row's
// columns by name.
class SqlResult
{
public:
    // Walks the rows through one row it keeps and moves along, so a walk
    // takes one reference to the result, not one per row: a reference from
    // operator* is valid until the iterator moves (copy the row to keep it).
    class const_iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = SqlRow;
        using difference_type = qsizetype;
        using pointer = const SqlRow *;
        using reference = const SqlRow &;

        const_iterator() = default;
        const_iterator(const SqlResult *result, qsizetype row)
            : m_result(result)
            , m_row(row)
        { }
        [[nodiscard]] const SqlRow &operator*() const { return m_result->seat(m_current, m_row); }
        [[nodiscard]] const SqlRow *operator->() const { return &**this; }
        const_iterator &operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_row;
            return before;
        }
        [[nodiscard]] bool operator==(const const_iterator &other) const { return m_row == other.m_row; }
        [[nodiscard]] bool operator!=(const const_iterator &other) const { return m_row != other.m_row; }

    private:
        const SqlResult *m_result = nullptr;
        qsizetype m_row = 0;
        mutable SqlRow m_current;
    };
    using iterator = const_iterator;
    using value_type = SqlRow;

    SqlResult() = default;
    // An empty result with these columns, for the engine to fill.
    SqlResult(const QStringList &columns, const QList<bool> &dateColumns);

    [[nodiscard]] qsizetype size() const { return m_rows; }
    // The column names in the statement's order, duplicates kept.
    [[nodiscard]] QStringList columns() const { return m_data ? m_data->columns : QStringList(); }
    [[nodiscard]] qsizetype count() const { return m_rows; }
    [[nodiscard]] bool isEmpty() const { return m_rows == 0; }
    [[nodiscard]] SqlRow at(qsizetype row) const;
    [[nodiscard]] SqlRow operator[](qsizetype row) const { return at(row); }
    [[nodiscard]] SqlRow first() const { return at(0); }
    void clear() { *this = SqlResult(); }

    [[nodiscard]] const_iterator begin() const { return {this, 0}; }
    [[nodiscard]] const_iterator end() const { return {this, m_rows}; }
    [[nodiscard]] const_iterator cbegin() const { return begin(); }
    [[nodiscard]] const_iterator cend() const { return end(); }

    // For callers that keep or change rows as maps.
    [[nodiscard]] QList<QVariantMap> toMaps() const;

    // Fills one new row, one value per column in column order; a column not
    // filled reads as null. Values beyond the last column are dropped.
    class RowWriter
    {
    public:
        void appendNull() { next(); }
        void appendInteger(qint64 value);
        void appendReal(double value);
        // UTF-8, as the engine keeps texts.
        void appendText(const char *utf8, qsizetype size);
        void appendBlob(const char *data, qsizetype size);
        // The engine's kinds are stored as cells; anything else is kept as given.
        void append(const QVariant &value);
        void append(const QVariantList &values);

    private:
        friend class SqlResult;
        RowWriter(SqlRow::Data *data, SqlRow::Cell *first, SqlRow::Cell *end)
            : m_data(data)
            , m_next(first)
            , m_end(end)
        { }
        SqlRow::Cell *next() { return m_next == m_end ? nullptr : m_next++; }
        void appendBytes(SqlRow::Cell::Kind kind, const char *bytes, qsizetype size);

        SqlRow::Data *m_data;
        SqlRow::Cell *m_next;
        SqlRow::Cell *m_end;
    };

    // Filling, before the result is handed out. A statement run again mostly
    // gives a result of the size it gave before: reserving that up front
    // spares the copies of a growing buffer.
    void reserve(qsizetype rows, qsizetype bytes);
    [[nodiscard]] RowWriter beginRow();
    // Gives back what was reserved and is left unused, when that is much.
    void squeeze();
    [[nodiscard]] qsizetype bytesSize() const { return m_data ? m_data->bytesUsed : 0; }

private:
    const SqlRow &seat(SqlRow &row, qsizetype index) const;

    QExplicitlySharedDataPointer<SqlRow::Data> m_data;
    qsizetype m_rows = 0;
};

} // namespace qtx
