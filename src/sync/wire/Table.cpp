/*
 * Converts a table with its columns to nested AMF objects and back, leaving each column's content
 * to Column.
 */
#include "sync/wire/Table.h"

#include "platform/amf/AmfObject.h"
#include "sync/wire/RemoteObjectAliases.h"

using namespace Qt::StringLiterals;

namespace qtx {

AmfObject Table::toAmf() const
{
    AmfObject o(RemoteObjectAliases::alias(RemoteObjectAliases::TABLE));
    o.insert(u"name"_s, name);
    QVariantList list;
    list.reserve(columns.size());
    for (const Column &c : columns)
        list.append(c.toVariant());
    o.insert(u"columns"_s, list);
    return o;
}

QVariant Table::toVariant() const
{
    return toAmf().toVariant();
}

Table Table::fromAmf(const QVariant &value)
{
    const AmfObject o = AmfObject::fromVariant(value);
    Table t;
    t.name = o.value(u"name"_s).toString();
    // Column order is preserved, and the class of an entry is not checked here.
    for (const QVariant &c : o.value(u"columns"_s).toList())
        t.columns.append(Column::fromAmf(c));
    return t;
}

QList<Table> Table::listFromAmf(const QVariant &value)
{
    QList<Table> tables;
    const QString alias = RemoteObjectAliases::alias(RemoteObjectAliases::TABLE);
    for (const QVariant &v : value.toList()) {
        // The type is tested first, so the class name is read only from a real AMF object. Other
        // entries are passed over without an error, and a value that is no list gives an empty
        // result.
        if (v.metaType() == QMetaType::fromType<AmfObject>() && v.value<AmfObject>().className() == alias)
            tables.append(fromAmf(v));
    }
    return tables;
}

} // namespace qtx
