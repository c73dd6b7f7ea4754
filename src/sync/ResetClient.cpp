/*
 * Asks the server to reset credentials and passes the outcome to a responder as a synchronisation
 * event. Each verify() builds its own remote object and listeners, which are dropped at the first
 * answer, so calls share only the URL and the network manager.
 */
#include "sync/ResetClient.h"

#include "platform/amf/RemoteObject.h"
#include "platform/amf/RemoteOperation.h"
#include "platform/log/Logger.h"
#include "sync/SyncResponder.h"
#include "sync/SynchronizationEvent.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.norvan.sync.ResetClient"_s);
    return logger;
}
constexpr QLatin1StringView DESTINATION{"ResetCredentials"};
constexpr QLatin1StringView OPERATION{"reset"};
} // namespace

ResetClient::ResetClient(QUrl url, QObject *parent, QNetworkAccessManager *network)
    : QObject(parent)
    , m_url(std::move(url))
    , m_network(network)
{ }

ResetClient::~ResetClient() = default;

// Returns after sending; the outcome arrives later through the responder. The connections have
// this client as context, so destroying it first means the responder hears nothing.
void ResetClient::verify(SyncResponder *responder, const QString &username, const QString &password)
{
    auto *remote = new RemoteObject(QString(DESTINATION), this, m_network);
    remote->setEndpoint(m_url);
    remote->setCredentials(username, password);
    RemoteOperation *operation = remote->getOperation(QString(OPERATION));
    // The responder may be deleted while the request is under way; the answer is then logged and
    // dropped.
    QPointer<SyncResponder> target(responder);

    // Both listeners go as soon as either answer comes.
    auto connections = std::make_shared<QList<QMetaObject::Connection>>();
    // The list is shared by pointer because the lambdas are created before it is filled: whichever
    // runs first finds both connections in it. deleteLater is needed since this runs inside a
    // signal of the remote's own operation.
    auto stopListening = [connections, remote] {
        for (const QMetaObject::Connection &c : std::as_const(*connections))
            QObject::disconnect(c);
        remote->deleteLater();
    };
    connections->append(connect(operation, &RemoteOperation::result, this, [target, stopListening] {
        stopListening();
        log().info(u"handleRemoteResult:PIN reset success"_s);
        if (target)
            target->dispatchEvent(SynchronizationEvent::complete(u"COMPLETE"_s));
    }));
    connections->append(
        connect(operation, &RemoteOperation::fault, this, [target, stopListening](const RemoteFault &fault) {
            log().error(u"handleRemoteFault:PIN reset error. message={0}"_s, fault.faultDetail);
            stopListening();
            if (target) {
                SynchronizationEvent failed = SynchronizationEvent::failed(fault.faultDetail);
                // Carried beside the text, so a listener can tell faults apart without parsing the
                // message.
                failed.faultCode = fault.faultCode;
                target->dispatchEvent(failed);
            }
        }));
    // Sent last, once both listeners are connected.
    operation->send();
}

} // namespace qtx

#include "moc_ResetClient.cpp"
