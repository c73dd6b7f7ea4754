/*
 * Converts the server's answer about a built database file to an aliased AMF object and back,
 * using the same four field names in both directions.
 */
#include "sync/wire/SyncResponse.h"

#include "platform/amf/AmfObject.h"
#include "sync/wire/RemoteObjectAliases.h"

using namespace Qt::StringLiterals;

namespace qtx {

AmfObject SyncResponse::toAmf() const
{
    AmfObject o(RemoteObjectAliases::alias(RemoteObjectAliases::SYNC_RESPONSE));
    o.insert(u"fileUrl"_s, fileUrl);
    o.insert(u"fileName"_s, fileName);
    o.insert(u"logSequence"_s, logSequence);
    // The flag travels as a boolean, the other three fields as strings.
    o.insert(u"requestErrors"_s, requestErrors);
    return o;
}

QVariant SyncResponse::toVariant() const
{
    return toAmf().toVariant();
}

SyncResponse SyncResponse::fromAmf(const QVariant &value)
{
    const AmfObject o = AmfObject::fromVariant(value);
    SyncResponse r;
    r.fileUrl = o.value(u"fileUrl"_s).toString();
    r.fileName = o.value(u"fileName"_s).toString();
    r.logSequence = o.value(u"logSequence"_s).toString();
    // A variant without a value reads as false, so a missing flag counts as no errors.
    r.requestErrors = o.value(u"requestErrors"_s).toBool();
    return r;
}

} // namespace qtx
