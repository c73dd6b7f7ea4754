#pragma once

#include "sync/wire/Column.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace qtx {

class AmfObject;

// A table payload: uploaded changed rows, or report rows sent by the server.
class Table
{
public:
    QString name;
    QList<Column> columns;

    [[nodiscard]] AmfObject toAmf() const;
    [[nodiscard]] QVariant toVariant() const;
    [[nodiscard]] static Table fromAmf(const QVariant &value);
    // A list of tables as the server sends it; entries that are no table are skipped.
    [[nodiscard]] static QList<Table> listFromAmf(const QVariant &value);
};

} // namespace qtx
