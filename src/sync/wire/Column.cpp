/*
 * Converts one column to an aliased AMF object and back; the field names in the two directions
 * must stay equal.
 */
#include "sync/wire/Column.h"

#include "platform/amf/AmfObject.h"
#include "sync/wire/RemoteObjectAliases.h"

using namespace Qt::StringLiterals;

namespace qtx {

AmfObject Column::toAmf() const
{
    AmfObject o(RemoteObjectAliases::alias(RemoteObjectAliases::COLUMN));
    o.insert(u"name"_s, name);
    o.insert(u"type"_s, type);
    o.insert(u"values"_s, values);
    return o;
}

QVariant Column::toVariant() const
{
    return toAmf().toVariant();
}

Column Column::fromAmf(const QVariant &value)
{
    const AmfObject o = AmfObject::fromVariant(value);
    Column c;
    c.name = o.value(u"name"_s).toString();
    c.type = o.value(u"type"_s).toString();
    // Entries keep their order and type. A value that is no list yields no rows, and the length is
    // not checked against other columns.
    c.values = o.value(u"values"_s).toList();
    return c;
}

} // namespace qtx
