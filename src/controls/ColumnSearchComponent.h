#pragma once

#include "controls/ISearchComponent.h"

#include <QString>

namespace qtx {

// A search criterion on one column: the table (name or alias) and the field
// it compares, which a search form sets on every such control. Each change is
// announced ("tableChange", "fieldChange") on the criterion's event source.
class ColumnSearchComponent : public ISearchComponent
{
public:
    [[nodiscard]] const QString &table() const { return m_table; }
    void setTable(const QString &table);
    [[nodiscard]] const QString &field() const { return m_field; }
    void setField(const QString &field);

private:
    QString m_table;
    QString m_field;
};

} // namespace qtx
