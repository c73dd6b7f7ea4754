/*
 * Turns stored cells into Qt values at the moment a column is read. A name is resolved to a column
 * index, the index and row number locate the cell, and its kind picks the conversion, with numbers
 * and date texts in date columns becoming QDateTime. The typed reads share read(), which tries the
 * cell directly and otherwise goes through a QVariant. A default-constructed row has no data, so
 * every name is unknown to it.
 */
#include "database/SqlRow.h"

#include "database/SqlDates.h"

#include <QDateTime>

#include <algorithm>
#include <optional>

namespace qtx {

namespace {
// Decodes a new copy on each call, so the string does not depend on the buffer's lifetime.
QString cellText(const SqlRow::Data &data, const SqlRow::Cell &cell)
{
    return QString::fromUtf8(data.bytes.constData() + cell.offset, cell.size);
}

// The text is moved into the variant: QVariant(const QString &) would take a
// reference to the new text and the temporary drop it again, two atomic
// operations per text read. setValue moves into a variant that already holds
// a text of its own, and a null QString is copied with none.
QVariant textVariant(const SqlRow::Data &data, const SqlRow::Cell &cell)
{
    QVariant variant{QString()};
    variant.setValue(cellText(data, cell));
    return variant;
}

// Takes no account of date columns; valueOf deals with those before it falls back to this.
QVariant cellValue(const SqlRow::Data &data, const SqlRow::Cell &cell)
{
    switch (cell.kind) {
    case SqlRow::Cell::Kind::Integer:
        return QVariant(qlonglong(cell.integer));
    case SqlRow::Cell::Kind::Real:
        return QVariant(cell.real);
    case SqlRow::Cell::Kind::Text:
        return textVariant(data, cell);
    case SqlRow::Cell::Kind::Blob:
        // The engine gives no bytes for an empty blob: it reads as a null array.
        return cell.size == 0 ? QVariant(QByteArray())
                              : QVariant(QByteArray(data.bytes.constData() + cell.offset, cell.size));
    case SqlRow::Cell::Kind::Variant:
        return data.variants.at(cell.offset);
    case SqlRow::Cell::Kind::Null:
        break;
    }
    return {};
}
} // namespace

void SqlRow::Data::setColumns(const QStringList &names, const QList<bool> &dates)
{
    columns = names;
    dateColumns = dates;
    // A list that is too short is filled up with false, so each column has an entry for valueOf
    // and read to look up.
    dateColumns.resize(names.size(), false);
}

qsizetype SqlRow::Data::indexOf(QStringView name) const
{
    // Backwards, so of two columns of one name the later one answers.
    for (qsizetype column = columns.size() - 1; column >= 0; --column) {
        if (QStringView(columns.at(column)) == name)
            return column;
    }
    return -1;
}

SqlRow::SqlRow(QExplicitlySharedDataPointer<const Data> data, qsizetype row)
    : m_data(std::move(data))
    , m_row(row)
{ }

// The default stands in for an unknown name only; a known column holding a null gives an invalid
// QVariant instead.
QVariant SqlRow::value(const QString &column, const QVariant &defaultValue) const
{
    const qsizetype index = indexOf(column);
    return index < 0 ? defaultValue : valueOf(index);
}

QVariant SqlRow::valueAt(qsizetype column) const
{
    if (!m_data || column < 0 || column >= m_data->columns.size())
        return {};
    return valueOf(column);
}

QVariant SqlRow::valueOf(qsizetype column) const
{
    // With 4 columns, column 1 of row 2 is cell 2 * 4 + 1 = 9.
    const Cell &cell = m_data->cells.at(m_row * m_data->columns.size() + column);
    if (!m_data->dateColumns.at(column))
        return cellValue(*m_data, cell);
    switch (cell.kind) {
    case Cell::Kind::Integer:
        // Julian days begin at noon, so a whole number is 12:00 UTC: 2440588 gives 1970-01-01
        // 12:00.
        return SqlDates::fromJulianDay(double(cell.integer));
    case Cell::Kind::Real:
        return SqlDates::fromJulianDay(cell.real);
    case Cell::Kind::Text: {
        // A text that is no date stays the text it is.
        const QDateTime date = SqlDates::fromEngineText(cellText(*m_data, cell));
        return date.isValid() ? QVariant(date) : textVariant(*m_data, cell);
    }
    // Nulls, blobs and kept variants come back unconverted even from a date column.
    default:
        return cellValue(*m_data, cell);
    }
}

// Whatever fast returns must equal what convert makes of the same column's QVariant, or a typed
// read and value() would disagree. An empty optional means the stored kind does not fit and sends
// the read the longer way.
template <typename T, typename Fast, typename Convert>
T SqlRow::read(const QString &column, Fast fast, Convert convert) const
{
    const qsizetype index = indexOf(column);
    if (index >= 0) {
        const Cell &cell = m_data->cells.at(m_row * m_data->columns.size() + index);
        if (std::optional<T> value = fast(cell, m_data->dateColumns.at(index)))
            return std::move(*value);
    }
    // An unknown column converts the null that value() gives for it.
    return convert(valueAt(index));
}

QString SqlRow::text(const QString &column) const
{
    return read<QString>(
        column,
        [&](const Cell &cell, bool date) -> std::optional<QString> {
            // A text in a date column may become a QDateTime in valueOf, and its toString() can
            // differ from the stored text, so it takes the longer way.
            if (!date && cell.kind == Cell::Kind::Text)
                return cellText(*m_data, cell);
            return std::nullopt;
        },
        [](const QVariant &value) { return value.toString(); });
}

qint64 SqlRow::integer(const QString &column) const
{
    return read<qint64>(
        column,
        [](const Cell &cell, bool date) -> std::optional<qint64> {
            // Holds for date columns too, as valueOf leaves a null unconverted and an invalid
            // QVariant converts to 0.
            if (cell.kind == Cell::Kind::Null)
                return 0;
            // A real is left to QVariant's conversion, so the fraction is treated just as
            // value(column).toLongLong() treats it.
            if (!date && cell.kind == Cell::Kind::Integer)
                return cell.integer;
            return std::nullopt;
        },
        [](const QVariant &value) { return value.toLongLong(); });
}

double SqlRow::real(const QString &column) const
{
    return read<double>(
        column,
        [](const Cell &cell, bool date) -> std::optional<double> {
            if (cell.kind == Cell::Kind::Null)
                return 0;
            if (!date && cell.kind == Cell::Kind::Real)
                return cell.real;
            if (!date && cell.kind == Cell::Kind::Integer)
                return double(cell.integer);
            return std::nullopt;
        },
        [](const QVariant &value) { return value.toDouble(); });
}

QDateTime SqlRow::dateTime(const QString &column) const
{
    return read<QDateTime>(
        column,
        [](const Cell &cell, bool date) -> std::optional<QDateTime> {
            // Integers and texts in date columns are left to valueOf, which also decides whether a
            // text is a date.
            if (date && cell.kind == Cell::Kind::Real)
                return SqlDates::fromJulianDay(cell.real);
            return std::nullopt;
        },
        [](const QVariant &value) { return value.toDateTime(); });
}

bool SqlRow::isNull(const QString &column) const
{
    return read<bool>(
        column,
        [](const Cell &cell, bool) -> std::optional<bool> {
            // A kept variant can itself be null, for instance by holding a null pointer, which the
            // cell's kind does not show.
            if (cell.kind == Cell::Kind::Variant)
                return std::nullopt;
            return cell.kind == Cell::Kind::Null;
        },
        [](const QVariant &value) { return value.isNull(); });
}

QStringList SqlRow::keys() const
{
    if (!m_data)
        return {};
    QStringList names = m_data->columns;
    // Sorting has to come first, because std::unique drops only neighbouring duplicates.
    names.sort();
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QVariantMap SqlRow::toMap() const
{
    QVariantMap map;
    if (!m_data)
        return map;
    // Going forwards, a later column overwrites an earlier one of the same name, which matches the
    // backward search in indexOf.
    for (qsizetype i = 0; i < m_data->columns.size(); ++i)
        map.insert(m_data->columns.at(i), valueAt(i));
    return map;
}

} // namespace qtx
