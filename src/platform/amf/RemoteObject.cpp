/*
 * Turns a named operation and its arguments into one remoting call and brings the outcome back as
 * a signal. RemoteOperation::send() comes into invoke(), which takes a call id, prepares
 * credentials and time-out and hands the message to the channel; the channel's callback ends in
 * finishCall(), which emits on the operation. Endpoint, credentials and time-out are read at each
 * invoke(), so set them first; a later change reaches later calls.
 */
#include "platform/amf/RemoteObject.h"

#include "platform/amf/AmfHttpChannel.h"
#include "platform/amf/Base64Encoder.h"
#include "platform/amf/RemoteOperation.h"
#include "platform/core/AppSettings.h"
#include "platform/log/Logger.h"
#include "platform/net/NetworkAccess.h"

#include <QPointer>
#include <QTimer>

#include <atomic>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.platform.amf.RemoteObject"_s);
    return logger;
}
// Shared by all remote objects, so an id is unique across destinations and not just within one.
std::atomic<quint64> s_nextCallId{1};
} // namespace

RemoteObject::RemoteObject(QString destination, QObject *parent, QNetworkAccessManager *network)
    : QObject(parent)
    , m_destination(std::move(destination))
    , m_requestTimeoutSeconds(defaultRequestTimeoutSeconds())
    , m_network(network ? network : NetworkAccess::manager())
{
    m_channel = new AmfHttpChannel(m_network, this);
}

RemoteObject::~RemoteObject() = default;

int RemoteObject::defaultRequestTimeoutSeconds()
{
    const int seconds
        = AppSettings::integer(QString(SETTING_REQUEST_TIMEOUT), DEFAULT_REQUEST_TIMEOUT_SECONDS);
    // Zero or a negative setting would leave no time to answer, so it gives the default, as text
    // that is no number already does in AppSettings::integer().
    return seconds > 0 ? seconds : DEFAULT_REQUEST_TIMEOUT_SECONDS;
}

void RemoteObject::setEndpoint(const QUrl &endpoint)
{
    m_endpoint = endpoint;
}

void RemoteObject::setCredentials(const QString &username, const QString &password)
{
    m_username = username;
    m_password = password;
    m_hasCredentials = true;
}

RemoteOperation *RemoteObject::getOperation(const QString &name)
{
    // A reference to the hash's own slot: operator[] inserts null for a new name, and the
    // assignment below fills that slot, so later calls with the name get the same operation.
    RemoteOperation *&operation = m_operations[name];
    if (!operation)
        operation = new RemoteOperation(this, name);
    return operation;
}

quint64 RemoteObject::invoke(RemoteOperation *operation, const QVariantList &arguments)
{
    const quint64 callId = s_nextCallId++;
    // The operation may be deleted before the answer comes; this pointer then turns null and
    // finishCall() drops the outcome.
    QPointer<RemoteOperation> op(operation);

    if (!m_endpoint.isValid() || m_endpoint.isRelative()
        || (m_endpoint.scheme() != "http"_L1 && m_endpoint.scheme() != "https"_L1)) {
        // Reported later, like every other outcome, so listeners connected
        // after send() still hear it.
        const RemoteFault fault(QString(RemoteFault::CLIENT_ERROR_MESSAGE_SEND), u"Send failed"_s,
            u"No valid endpoint address: \"%1\""_s.arg(m_endpoint.toDisplayString()));
        QTimer::singleShot(0, this, [this, callId, op, fault] { finishCall(callId, op, nullptr, &fault); });
        return callId;
    }

    const QString credentials
        = m_hasCredentials ? Base64Encoder::encode((m_username + u':' + m_password).toUtf8()) : QString();
    // Widened to 64 bits before multiplying: 3,000,000 seconds make 3,000,000,000 ms, too many for
    // an int, and qMin() below caps that at 2,147,483,647.
    const qint64 timeoutMs = m_requestTimeoutMsOverride > 0 ? m_requestTimeoutMsOverride
                                                            : qint64(m_requestTimeoutSeconds) * 1000;
    log().debug(u"invoke:{0}.{1} url={2}"_s, m_destination, operation->name(), m_endpoint.toDisplayString());
    m_channel->send(m_endpoint, credentials,
        AmfMessage::remoting(m_destination, operation->name(), arguments),
        int(qMin<qint64>(timeoutMs, std::numeric_limits<int>::max())),
        [this, callId, op](const AmfHttpChannel::Outcome &outcome) {
            if (outcome.ok)
                finishCall(callId, op, &outcome.result, nullptr);
            else
                finishCall(callId, op, nullptr, &outcome.fault);
        });
    return callId;
}

// Just one of result and fault is set, and a null result requires a fault. Both are borrowed from
// the caller for the length of this call.
void RemoteObject::finishCall(
    quint64 callId, RemoteOperation *operation, const QVariant *result, const RemoteFault *fault)
{
    if (!operation)
        return;
    if (result) {
        Q_EMIT operation->result(*result, callId);
    } else {
        log().info(
            u"finishCall:{0}.{1} fault. code={2}"_s, m_destination, operation->name(), fault->faultCode);
        Q_EMIT operation->fault(*fault, callId);
    }
}

} // namespace qtx

#include "moc_RemoteObject.cpp"
