#include "database/SqlResult.h"

namespace qtx {

SqlResult::SqlResult(const QStringList &columns, const QList<bool> &dateColumns)
    : m_data(new SqlRow::Data)
{
    m_data->columns = columns;
    m_data->dateColumns = dateColumns;
}

SqlRow SqlResult::at(qsizetype row) const
{
    Q_ASSERT(row >= 0 && row < m_rows);
    return SqlRow(QExplicitlySharedDataPointer<const SqlRow::Data>(m_data.data()), row);
}

QList<QVariantMap> SqlResult::toMaps() const
{
    QList<QVariantMap> maps;
    maps.reserve(m_rows);
    for (const SqlRow &row : *this)
        maps.append(row.toMap());
    return maps;
}

void SqlResult::reserveRows(qsizetype rows)
{
    if (m_data)
        m_data->values.reserve(rows * m_data->columns.size());
}

QVariantList &SqlResult::beginRow()
{
    Q_ASSERT(m_data && m_data->ref.loadRelaxed() == 1);
    ++m_rows;
    return m_data->values;
}

} // namespace qtx
