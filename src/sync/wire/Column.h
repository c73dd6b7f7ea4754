#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace qtx {

class AmfObject;

// One column of a table payload: its name, its declared SQL type and one
// value per row (entry i of every column of a table belongs to row i).
class Column
{
public:
    static constexpr QLatin1StringView TYPE_BLOB{"BLOB"};
    static constexpr QLatin1StringView TYPE_CLOB{"CLOB"};
    static constexpr QLatin1StringView TYPE_DATE{"DATE"};

    QString name;
    QString type;
    QVariantList values;

    [[nodiscard]] AmfObject toAmf() const;
    [[nodiscard]] QVariant toVariant() const;
    [[nodiscard]] static Column fromAmf(const QVariant &value);
};

} // namespace qtx
