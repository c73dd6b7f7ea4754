/*
 * Carries a list of deletion texts to and from an aliased AMF object, without looking into the
 * statements.
 */
#include "sync/wire/DeleteStatementPackage.h"

#include "platform/amf/AmfObject.h"
#include "sync/wire/RemoteObjectAliases.h"

using namespace Qt::StringLiterals;

namespace qtx {

AmfObject DeleteStatementPackage::toAmf() const
{
    AmfObject o(RemoteObjectAliases::alias(RemoteObjectAliases::DELETE_STATEMENT_PACKAGE));
    // Each text is wrapped by itself, so the field holds a generic variant list.
    QVariantList list;
    list.reserve(statements.size());
    for (const QString &s : statements)
        list.append(s);
    o.insert(u"statements"_s, list);
    return o;
}

QVariant DeleteStatementPackage::toVariant() const
{
    return toAmf().toVariant();
}

DeleteStatementPackage DeleteStatementPackage::fromAmf(const QVariant &value)
{
    DeleteStatementPackage p;
    const QVariantList list = AmfObject::fromVariant(value).value(u"statements"_s).toList();
    for (const QVariant &v : list) {
        // Entries without a value are dropped, so the result can be shorter than the list
        // received; the order of the rest is kept.
        if (!v.isNull())
            p.statements.append(v.toString());
    }
    return p;
}

} // namespace qtx
