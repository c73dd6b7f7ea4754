/*
 * Posts a message as an AMF packet over HTTP and turns whatever comes back into one outcome for
 * the completion callback. A packet holds a ping until one has been acknowledged, a login when
 * there are credentials, and last the call itself; body numbers tie the answers back to them. The
 * finished handler sorts out timeouts, HTTP refusals, network errors and unreadable answers before
 * it looks at the bodies. Its faults separate a failed send from a delivery in doubt, where the
 * call may have run. The client id learned from an acknowledgement is kept and stamped on later
 * messages.
 */
#include "platform/amf/AmfHttpChannel.h"

#include "platform/amf/AmfPacket.h"
#include "platform/log/Logger.h"
#include "platform/net/NetworkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

const Logger &log()
{
    static const Logger logger(u"org.qtx.platform.amf.AmfHttpChannel"_s);
    return logger;
}

RemoteFault clientFault(QLatin1StringView code, const QString &string, const QString &detail)
{
    return RemoteFault(code, string, detail);
}

// Errors that happen before the request can have reached the server.
bool isBeforeSend(QNetworkReply::NetworkError error)
{
    // Errors not listed, such as a closed connection or a network timeout, can strike at any
    // stage; for those the handler looks at whether the request had gone out.
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::InsecureRedirectError:
        return true;
    default:
        return false;
    }
}

// Shared by the signal handlers of one request, which run after send() has returned, so it is held
// by shared pointer rather than on the stack.
struct CallState {
    bool timedOut = false;
    bool requestSent = false;
};

} // namespace

AmfHttpChannel::AmfHttpChannel(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_network(network)
{ }

AmfHttpChannel::~AmfHttpChannel()
{
    // The replies belong to the shared manager: end the ones still running,
    // so none outlives its caller.
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_replies)) {
        // The guard is null once a reply has been deleted.
        if (reply) {
            // Must come before abort(), which emits finished() at once: the handler would
            // otherwise run the completion on a half-destroyed channel. Calls cut off here
            // therefore never see their completion.
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
}

void AmfHttpChannel::send(const QUrl &endpoint, const QString &credentials, const AmfMessage &message,
    int timeoutMs, Completion done)
{
    AmfPacket packet;
    int bodyNumber = 0;
    // Bodies are numbered from 1, and the response URI "/2" is what lets an answer name the second
    // body.
    auto addBody = [&](const AmfMessage &m) {
        packet.bodies.append(
            {u"null"_s, u"/%1"_s.arg(++bodyNumber), QVariantList{m.toAmfObject().toVariant()}});
    };

    // The flag is set only when an acknowledgement arrives, so several calls sent before the first
    // answer each carry a ping.
    if (!m_pinged) {
        AmfMessage ping = AmfMessage::command(AmfMessage::COMMAND_CLIENT_PING);
        ping.headers.insert(QString(AmfMessage::HEADER_MESSAGING_VERSION), 1);
        ping.headers.insert(QString(AmfMessage::HEADER_DS_ID), u"nil"_s);
        addBody(ping);
    }
    // The login travels ahead of the call in the same packet, and is repeated with each send that
    // has credentials.
    if (!credentials.isEmpty()) {
        AmfMessage login = AmfMessage::command(AmfMessage::COMMAND_LOGIN, credentials);
        if (!m_clientId.isEmpty())
            login.headers.insert(QString(AmfMessage::HEADER_DS_ID), m_clientId);
        addBody(login);
    }
    // Works on a copy, so the caller's message keeps its own client id and headers.
    AmfMessage call = message;
    if (!m_clientId.isEmpty()) {
        call.clientId = m_clientId;
        call.headers.insert(QString(AmfMessage::HEADER_DS_ID), m_clientId);
    }
    addBody(call);
    // 1 for a bare call, 2 with a ping or a login before it, 3 with both.
    const int callBody = bodyNumber;

    QNetworkRequest request(endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(AmfPacket::CONTENT_TYPE.latin1()));
    // A call must reach the server at most once: no silent resend on another connection.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    NetworkAccess::prepare(request);

    QNetworkReply *reply = m_network->post(request, packet.encode());
    // Drops the guards of replies already deleted, so the list does not grow with every call.
    m_replies.removeIf([](const QPointer<QNetworkReply> &r) { return r.isNull(); });
    m_replies.append(reply);
    auto state = std::make_shared<CallState>();
    connect(reply, &QNetworkReply::uploadProgress, this, [state](qint64 sent, qint64 total) {
        // The total can be 0 or -1 when there is nothing to send or the size is unknown; neither
        // proves that the request went out.
        if (total > 0 && sent >= total)
            state->requestSent = true;
    });
    // Response headers show that the server has the request, even if no full upload was reported.
    connect(reply, &QNetworkReply::metaDataChanged, this, [state] { state->requestSent = true; });
    if (timeoutMs > 0) {
        // The reply is the context object, so the timer dies with it and never touches a deleted
        // reply. A timeout of 0 or less sets no limit.
        QTimer::singleShot(timeoutMs, reply, [reply, state] {
            if (reply->isRunning()) {
                // Set before abort(), because finished() fires inside that call and its handler
                // reads the flag.
                state->timedOut = true;
                reply->abort();
            }
        });
    }
    // The flags are read when the signal fires, not when it is connected, so the handler sees
    // their final state.
    connect(reply, &QNetworkReply::finished, this, [this, reply, callBody, done = std::move(done), state] {
        onFinished(reply, callBody, done, state->timedOut, state->requestSent);
    });
}

// `bodyCount` is the number of the call's own body, which equals the count because the call goes
// last. Every path runs the completion exactly once and touches no member afterwards.
void AmfHttpChannel::onFinished(
    QNetworkReply *reply, int bodyCount, const Completion &done, bool timedOut, bool requestSent)
{
    // Deletion is deferred because this runs inside a signal of the reply.
    reply->deleteLater();
    Outcome outcome;

    // Comes first because an aborted reply also reports a network error, which the branches below
    // would take for a lost connection.
    if (timedOut) {
        outcome.fault = clientFault(RemoteFault::CLIENT_ERROR_REQUEST_TIMEOUT, u"Request timed out"_s,
            u"The request timeout for the sent message was reached without receiving "
            u"a response from the server."_s);
        log().warn(u"send:request timed out. url={0}"_s, reply->url().toDisplayString());
        done(outcome);
        return;
    }

    const QNetworkReply::NetworkError error = reply->error();
    // Stays 0 when no status line arrived, which the error branch uses as a sign that no answer
    // had begun.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before the network error because Qt reports an error for statuses such as 404 as
    // well. A 200 whose connection breaks midway passes on to the next branch, while a 204 without
    // error ends here.
    if (status >= 300 || (error == QNetworkReply::NoError && status != 200)) {
        // The server refused the request as a whole: nothing was processed.
        const QString detail = u"HTTP: Status %1"_s.arg(status);
        outcome.fault = clientFault(RemoteFault::CLIENT_ERROR_MESSAGE_SEND, u"Send failed"_s,
            u"Channel.Connect.Failed error NetConnection.Call.Failed: %1"_s.arg(detail));
        log().warn(u"send:call refused. url={0} reason={1}"_s, reply->url().toDisplayString(), detail);
        done(outcome);
        return;
    }
    // A connection lost with status 0 before the upload was complete counts as a failed send; the
    // same loss after a full upload is in doubt.
    if (error != QNetworkReply::NoError) {
        const QString detail = reply->errorString();
        // Once the request has gone out (or an answer has begun) the server
        // may have run the call: the outcome is in doubt, not a failed send.
        if (isBeforeSend(error) || (!requestSent && status == 0)) {
            outcome.fault = clientFault(RemoteFault::CLIENT_ERROR_MESSAGE_SEND, u"Send failed"_s,
                u"Channel.Connect.Failed error NetConnection.Call.Failed: %1"_s.arg(detail));
        } else {
            outcome.fault
                = clientFault(RemoteFault::CLIENT_ERROR_DELIVERY_IN_DOUBT, u"Channel disconnected"_s,
                    u"Channel disconnected before an acknowledgement was received: %1"_s.arg(detail));
        }
        log().warn(u"send:call failed. url={0} reason={1}"_s, reply->url().toDisplayString(), detail);
        done(outcome);
        return;
    }

    QString decodeError;
    const std::optional<AmfPacket> packet = AmfPacket::decode(reply->readAll(), &decodeError);
    if (!packet) {
        // The server took the request; what it did with it is unknown.
        outcome.fault = clientFault(RemoteFault::CLIENT_ERROR_DELIVERY_IN_DOUBT, u"Unreadable answer"_s,
            u"The answer of the server could not be read: %1"_s.arg(decodeError));
        log().error(u"send:unreadable answer. reason={0}"_s, decodeError);
        done(outcome);
        return;
    }

    std::optional<RemoteFault> loginFault;
    bool haveAnswer = false;
    for (const AmfPacket::Body &body : packet->bodies) {
        const QString target = body.targetUri;
        // The search starts behind the leading slash: "/2/onResult" gives the number 2 and the
        // method "onResult". Targets without both slashes are skipped.
        const qsizetype slash = target.indexOf(u'/', 1);
        if (!target.startsWith(u'/') || slash < 0)
            continue;
        // Text that is no number becomes 0, which never matches the call, since numbering starts
        // at 1.
        const int number = target.mid(1, slash - 1).toInt();
        const bool isStatus = target.mid(slash + 1) == "onStatus"_L1;
        const std::optional<AmfMessage> message = AmfMessage::fromVariant(body.value);
        // Built for every body but used only for a status answer. A value that is not a message
        // still yields a fault, with its text as the detail.
        const RemoteFault fault = message
            ? RemoteFault(message->faultCode, message->faultString, message->faultDetail)
            : RemoteFault(u"Server.Processing"_s, u"Fault"_s, body.value.toString());

        if (number == bodyCount) {
            haveAnswer = true;
            if (isStatus) {
                outcome.fault = fault;
                if (message)
                    outcome.fault.rootCause = message->rootCause;
            } else {
                // A message is unwrapped to its body; any other value is handed on as it came.
                outcome.ok = true;
                outcome.result = message ? message->body : body.value;
            }
        } else if (message && message->kind == AmfMessage::Kind::Acknowledge && !isStatus) {
            // An acknowledgement of the ping or the login. An empty id leaves the known one in
            // place.
            const QString id = message->headers.value(QString(AmfMessage::HEADER_DS_ID)).toString();
            if (!id.isEmpty())
                m_clientId = id;
            m_pinged = true;
        } else if (isStatus) {
            // A refused ping or login is only remembered here, as the call may still have an
            // answer of its own further on.
            loginFault = fault;
        }
    }
    if (!haveAnswer) {
        // Without an answer to the call, the earlier refusal is the best explanation. If the call
        // was answered, that fault is dropped.
        if (loginFault) {
            outcome.fault = *loginFault;
        } else {
            outcome.fault = clientFault(RemoteFault::CLIENT_ERROR_DELIVERY_IN_DOUBT, u"No answer"_s,
                u"The server's answer holds no result for the call."_s);
        }
    }
    done(outcome);
}

} // namespace qtx

#include "moc_AmfHttpChannel.cpp"
