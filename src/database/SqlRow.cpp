#include "database/SqlRow.h"

#include "database/SqlDates.h"

#include <QDateTime>

namespace qtx {

SqlRow::SqlRow(QExplicitlySharedDataPointer<const Data> data, qsizetype row)
    : m_data(std::move(data))
    , m_row(row)
{ }

qsizetype SqlRow::indexOf(const QString &column) const
{
    if (!m_data)
        return -1;
    // A read has few columns: comparing names (their lengths first) beats
    // hashing, and a result needs no index built for one or two look-ups.
    const QStringList &columns = m_data->columns;
    for (qsizetype i = columns.size() - 1; i >= 0; --i) {
        if (columns.at(i) == column)
            return i;
    }
    return -1;
}

QVariant SqlRow::value(const QString &column, const QVariant &defaultValue) const
{
    const qsizetype index = indexOf(column);
    return index < 0 ? defaultValue : valueAt(index);
}

QVariant SqlRow::valueAt(qsizetype column) const
{
    if (!m_data || column < 0 || column >= m_data->columns.size())
        return {};
    const QVariant &stored = m_data->values.at(m_row * m_data->columns.size() + column);
    if (!m_data->dateColumns.at(column))
        return stored;
    switch (stored.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return SqlDates::fromJulianDay(stored.toDouble());
    case QMetaType::QString: {
        // A text that is no date stays the text it is.
        const QDateTime date = SqlDates::fromEngineText(stored.toString());
        return date.isValid() ? QVariant(date) : stored;
    }
    default:
        return stored;
    }
}

QStringList SqlRow::keys() const
{
    if (!m_data)
        return {};
    QStringList names = m_data->columns;
    names.sort();
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QVariantMap SqlRow::toMap() const
{
    QVariantMap map;
    if (!m_data)
        return map;
    for (qsizetype i = 0; i < m_data->columns.size(); ++i)
        map.insert(m_data->columns.at(i), valueAt(i));
    return map;
}

} // namespace qtx
