/*
 * Hands each send() to the remote object that owns the operation, passing itself along so that the
 * outcome is emitted here.
 */
#include "platform/amf/RemoteOperation.h"

#include "platform/amf/RemoteObject.h"

namespace qtx {

RemoteOperation::RemoteOperation(RemoteObject *remoteObject, QString name)
    : QObject(remoteObject)
    , m_remoteObject(remoteObject)
    , m_name(std::move(name))
{ }

quint64 RemoteOperation::send(const QVariantList &arguments)
{
    return m_remoteObject->invoke(this, arguments);
}

} // namespace qtx

#include "moc_RemoteOperation.cpp"
