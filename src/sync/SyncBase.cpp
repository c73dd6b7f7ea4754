/*
 * Sends one remote call for a sync step and turns its answer into a call of a virtual handler.
 * callRemote() builds a new RemoteObject from the destination, address, credentials and network
 * held at that moment, so the setters have to run before it. Whichever of the result and fault
 * signals comes first cuts both connections and passes the answer on. Subclasses override the
 * handlers and report to their listeners with the dispatch helpers.
 */
#include "sync/SyncBase.h"

#include "platform/amf/RemoteObject.h"
#include "platform/amf/RemoteOperation.h"
#include "platform/net/NetworkAccess.h"

using namespace Qt::StringLiterals;

namespace qtx {

const Logger &SyncBase::log()
{
    static const Logger logger(LOG_CATEGORY);
    return logger;
}

SyncBase::SyncBase(QObject *parent)
    : SyncResponder(parent)
{ }

SyncBase::~SyncBase() = default;

void SyncBase::setCredentials(const QString &user, const QString &password)
{
    m_username = user;
    m_password = password;
}

QNetworkAccessManager *SyncBase::network() const
{
    return m_network ? m_network : NetworkAccess::manager();
}

void SyncBase::sendRemoteObject(const QVariant &argument)
{
    callRemote({argument});
}

void SyncBase::callRemote(const QVariantList &arguments)
{
    // deleteLater() rather than delete: this call may come from inside a signal of the old object,
    // which has to return first.
    if (m_remote)
        m_remote->deleteLater();
    m_remote = new RemoteObject(getDestination(), this, network());
    m_remote->setEndpoint(QUrl(m_url));
    m_remote->setCredentials(m_username, m_password);
    m_remote->setRequestTimeout(RemoteObject::defaultRequestTimeoutSeconds());
    m_op = getOperation();
    RemoteOperation *operation = m_remote->getOperation(m_op);
    // A fresh remote object serves each call, so its one answer is ours.
    auto stopListening = [this] {
        disconnect(m_resultConnection);
        disconnect(m_faultConnection);
    };
    // Both connections are kept in members because each handler has to cut the other one as well
    // as its own.
    m_resultConnection = connect(
        operation, &RemoteOperation::result, this, [this, stopListening](const QVariant &value, quint64) {
            stopListening();
            log().info(u"Synchronization successful"_s);
            handleRemoteResult(value);
        });
    m_faultConnection = connect(
        operation, &RemoteOperation::fault, this, [this, stopListening](const RemoteFault &fault, quint64) {
            stopListening();
            log().error(u"Error performing synchronization{0}"_s, fault.toString());
            handleRemoteFault(fault);
        });
    operation->send(arguments);
}

// The default handlers drop the answer, so a subclass that has to report an outcome overrides
// them.
void SyncBase::handleRemoteResult(const QVariant &)
{ }

void SyncBase::handleRemoteFault(const RemoteFault &)
{ }

void SyncBase::dispatchComplete(const QVariant &data)
{
    dispatchEvent(SynchronizationEvent::complete(data));
}

void SyncBase::dispatchFailed(const QVariant &data)
{
    dispatchEvent(SynchronizationEvent::failed(data));
}

void SyncBase::dispatchProgress(qint32 code, double level, double max)
{
    dispatchEvent(SynchronizationEvent::progress(code, level, max));
}

} // namespace qtx

#include "moc_SyncBase.cpp"
