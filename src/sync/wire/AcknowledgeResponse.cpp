/*
 * Converts the acknowledge answer to an aliased AMF object and back, with the same two field names
 * on both sides.
 */
#include "sync/wire/AcknowledgeResponse.h"

#include "platform/amf/AmfObject.h"
#include "sync/wire/RemoteObjectAliases.h"

using namespace Qt::StringLiterals;

namespace qtx {

AmfObject AcknowledgeResponse::toAmf() const
{
    AmfObject o(RemoteObjectAliases::alias(RemoteObjectAliases::ACKNOWLEDGE_RESPONSE));
    // A null string is sent as a null value, while an empty but non-null one is sent as a string.
    o.insert(u"message"_s, message.isNull() ? QVariant() : QVariant(message));
    o.insert(u"activationUrl"_s, activationUrl.isNull() ? QVariant() : QVariant(activationUrl));
    return o;
}

QVariant AcknowledgeResponse::toVariant() const
{
    return toAmf().toVariant();
}

AcknowledgeResponse AcknowledgeResponse::fromAmf(const QVariant &value)
{
    const AmfObject o = AmfObject::fromVariant(value);
    AcknowledgeResponse r;
    // A variant without a value becomes a null string.
    r.message = o.value(u"message"_s).toString();
    r.activationUrl = o.value(u"activationUrl"_s).toString();
    return r;
}

} // namespace qtx
