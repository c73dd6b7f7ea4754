/*
 * Builds a read's result as one flat cell list and one byte buffer, and gives out rows as views
 * that share both. The filler may call reserve, then takes a writer from beginRow for each row,
 * and can end with squeeze, which cuts the buffer to the bytes in use. Filling has to be over
 * before rows are handed out, because they look into the same data.
 */
#include "database/SqlResult.h"

#include <cstring>

namespace qtx {

SqlResult::SqlResult(const QStringList &columns, const QList<bool> &dateColumns)
    : m_data(new SqlRow::Data)
{
    m_data->setColumns(columns, dateColumns);
}

SqlRow SqlResult::at(qsizetype row) const
{
    Q_ASSERT(row >= 0 && row < m_rows);
    return SqlRow(QExplicitlySharedDataPointer<const SqlRow::Data>(m_data.data()), row);
}

const SqlRow &SqlResult::seat(SqlRow &row, qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < m_rows);
    // Changing the shared pointer costs reference counting, so a walk does it for the first row
    // and afterwards only moves the index.
    if (row.m_data.data() != m_data.data())
        row.m_data = QExplicitlySharedDataPointer<const SqlRow::Data>(m_data.data());
    row.m_row = index;
    return row;
}

QList<QVariantMap> SqlResult::toMaps() const
{
    QList<QVariantMap> maps;
    maps.reserve(m_rows);
    for (const SqlRow &row : *this)
        maps.append(row.toMap());
    return maps;
}

void SqlResult::reserve(qsizetype rows, qsizetype bytes)
{
    if (!m_data)
        return;
    m_data->cells.reserve(rows * m_data->columns.size());
    // Resized and not merely reserved, because appendBytes writes straight into the buffer and
    // tracks the used part in bytesUsed.
    m_data->bytes.resize(qMax(m_data->bytes.size(), bytes));
}

SqlResult::RowWriter SqlResult::beginRow()
{
    // The pointer never detaches by itself, so writing while a row shares the data would change
    // what that row sees.
    Q_ASSERT(m_data && m_data->ref.loadRelaxed() == 1);
    ++m_rows;
    QList<SqlRow::Cell> &cells = m_data->cells;
    const qsizetype first = cells.size();
    const qsizetype columns = m_data->columns.size();
    // With 3 columns the first row asks for room for 12 cells; the fifth finds them full and asks
    // for 24.
    if (cells.capacity() - first < columns)
        cells.reserve(qMax(first + columns, qMax(2 * cells.capacity(), 4 * columns)));
    // New cells are zeroed, which is a null.
    cells.resize(first + columns);
    // Taken after the growth above, which may move the cells. Finish a row before beginning the
    // next, since that can leave this writer's pointers dangling.
    SqlRow::Cell *begin = cells.data() + first;
    return RowWriter(m_data.data(), begin, begin + columns);
}

void SqlResult::squeeze()
{
    if (!m_data)
        return;
    // Squeezing copies: a quarter unused is kept, and so is a little.
    const auto worthSqueezing = [](qsizetype capacity, qsizetype size, qsizetype itemBytes) {
        constexpr qsizetype KEPT_SPARE_BYTES = 1024;
        // Of 8000 bytes with 6500 used, the spare 1500 is below a quarter and stays; with 5000
        // used, the spare 3000 is given back.
        return (capacity - size) * itemBytes > qMax(KEPT_SPARE_BYTES, capacity * itemBytes / 4);
    };
    QList<SqlRow::Cell> &cells = m_data->cells;
    if (worthSqueezing(cells.capacity(), cells.size(), qsizetype(sizeof(SqlRow::Cell))))
        cells.squeeze();
    QByteArray &bytes = m_data->bytes;
    // Cut to the used part first, or the unused tail would count as content.
    bytes.resize(m_data->bytesUsed);
    if (worthSqueezing(bytes.capacity(), bytes.size(), 1))
        bytes.squeeze();
}

void SqlResult::RowWriter::appendInteger(qint64 value)
{
    if (SqlRow::Cell *cell = next()) {
        cell->kind = SqlRow::Cell::Kind::Integer;
        cell->integer = value;
    }
}

void SqlResult::RowWriter::appendReal(double value)
{
    if (SqlRow::Cell *cell = next()) {
        cell->kind = SqlRow::Cell::Kind::Real;
        cell->real = value;
    }
}

void SqlResult::RowWriter::appendBytes(SqlRow::Cell::Kind kind, const char *bytes, qsizetype size)
{
    SqlRow::Cell *cell = next();
    if (!cell)
        return;
    cell->kind = kind;
    cell->offset = m_data->bytesUsed;
    cell->size = qint32(size);
    // The kind is already set, so an empty text stays distinct from a null, and memcpy is not
    // reached with a possibly null pointer.
    if (size <= 0)
        return;
    // Grown by doubling ahead of the texts and written in place: an append
    // per text costs more than the copy of a short one.
    QByteArray &buffer = m_data->bytes;
    const qsizetype end = m_data->bytesUsed + size;
    // A 300-byte text in an empty buffer makes it 300 long; 10 more bytes then make it 600. Cells
    // hold offsets, not addresses, because this may move the buffer.
    if (end > buffer.size())
        buffer.resize(qMax(end, qMax(2 * buffer.size(), qsizetype(256))));
    std::memcpy(buffer.data() + m_data->bytesUsed, bytes, size_t(size));
    m_data->bytesUsed = end;
}

void SqlResult::RowWriter::appendText(const char *utf8, qsizetype size)
{
    appendBytes(SqlRow::Cell::Kind::Text, utf8, size);
}

void SqlResult::RowWriter::appendBlob(const char *data, qsizetype size)
{
    appendBytes(SqlRow::Cell::Kind::Blob, data, size);
}

void SqlResult::RowWriter::append(const QVariant &value)
{
    // Matches exact types: an int or a bool is not a LongLong, so it ends up among the variants
    // with its type kept.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        appendNull();
        return;
    case QMetaType::LongLong:
        appendInteger(value.toLongLong());
        return;
    case QMetaType::Double:
        appendReal(value.toDouble());
        return;
    case QMetaType::QString: {
        // A null text reads back as null text, which a cell cannot tell
        // from an empty one.
        const QString text = value.toString();
        if (!text.isNull()) {
            const QByteArray utf8 = text.toUtf8();
            appendText(utf8.constData(), utf8.size());
            return;
        }
        break;
    }
    default:
        break;
    }
    if (SqlRow::Cell *cell = next()) {
        cell->kind = SqlRow::Cell::Kind::Variant;
        cell->offset = m_data->variants.size();
        m_data->variants.append(value);
    }
}

void SqlResult::RowWriter::append(const QVariantList &values)
{
    for (const QVariant &value : values)
        append(value);
}

} // namespace qtx
