/*
 * Carries an update package to and from an AMF object under three keys, name, data and version,
 * which toAmf and fromAmf must spell alike.
 */
#include "sync/wire/UpdatePackage.h"

#include "platform/amf/AmfObject.h"
#include "sync/wire/RemoteObjectAliases.h"

using namespace Qt::StringLiterals;

namespace qtx {

AmfObject UpdatePackage::toAmf() const
{
    AmfObject o(RemoteObjectAliases::alias(RemoteObjectAliases::UPDATE_PACKAGE));
    o.insert(u"name"_s, name);
    o.insert(u"data"_s, data);
    o.insert(u"version"_s, version);
    return o;
}

QVariant UpdatePackage::toVariant() const
{
    return toAmf().toVariant();
}

std::optional<UpdatePackage> UpdatePackage::fromAmf(const QVariant &value)
{
    // Only a variant holding exactly an AmfObject counts; a null or a plain map gives nothing.
    if (value.metaType() != QMetaType::fromType<AmfObject>())
        return std::nullopt;
    const AmfObject o = value.value<AmfObject>();
    UpdatePackage p;
    p.name = o.value(u"name"_s).toString();
    p.data = o.value(u"data"_s).toByteArray();
    p.version = o.value(u"version"_s).toString();
    return p;
}

} // namespace qtx
