/*
 * Serves AMF calls over HTTP: a POST route counts the request, applies a pending misbehaviour if
 * there is one, and otherwise sends what handle makes of the body. handle decodes the packet and
 * builds one response body for each request body, taking repeated message ids from a memory of
 * earlier answers and passing the rest to answer. answer deals with pings, logins and registered
 * operations. Login state lives in locals of handle and so ends with the packet, while remembered
 * answers, the call log and the misbehaviour belong to the endpoint.
 */
#include "devserver/AmfEndpoint.h"

#include "devserver/RequestLog.h"
#include "platform/amf/AmfPacket.h"
#include "platform/amf/Base64Encoder.h"
#include "platform/log/Logger.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

#include <exception>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.devserver.AmfEndpoint"_s);
    return logger;
}

constexpr qsizetype MAX_REMEMBERED_ANSWERS = 256;

// Registration, lookup and call log share this key; for example Activate and getUrl give
// "Activate/getUrl".
QString keyOf(const QString &destination, const QString &operation)
{
    return destination + u'/' + operation;
}
} // namespace

AmfEndpoint::AmfEndpoint(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
{ }

AmfEndpoint::~AmfEndpoint() = default;

void AmfEndpoint::registerOperation(
    const QString &destination, const QString &operation, OperationHandler handler, Access access)
{
    m_operations.insert(keyOf(destination, operation), {std::move(handler), access});
}

bool AmfEndpoint::hasOperation(const QString &destination, const QString &operation) const
{
    return m_operations.contains(keyOf(destination, operation));
}

void AmfEndpoint::setMisbehaviour(Misbehaviour misbehaviour, int count)
{
    m_misbehaviour = misbehaviour;
    m_misbehaviourCount = count;
}

// Uses up one request's share of the misbehaviour. With a count of 2 the first call leaves 1, the
// second reaches 0 and clears the mode but still returns it, and the third returns None. A
// negative count is never lowered and lasts until it is set anew.
AmfEndpoint::Misbehaviour AmfEndpoint::takeMisbehaviour()
{
    if (m_misbehaviour == Misbehaviour::None || m_misbehaviourCount == 0)
        return Misbehaviour::None;
    const Misbehaviour m = m_misbehaviour;
    if (m_misbehaviourCount > 0 && --m_misbehaviourCount == 0)
        m_misbehaviour = Misbehaviour::None;
    return m;
}

void AmfEndpoint::attach(QHttpServer &server)
{
    // Captures this, so the endpoint must outlive the server's use of the routes.
    auto handler = [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        QTcpSocket *socket = responder.socket();
        const RequestLog requestLog(request);
        ++m_requestCount;
        switch (takeMisbehaviour()) {
        case Misbehaviour::DropConnection:
            log().info(u"attach:dropping the connection of a call"_s);
            socket->abort();
            requestLog.answered(RequestLog::NO_STATUS, 0);
            return;
        case Misbehaviour::Stall:
            // Nothing is ever written; the client's time-out has to end it.
            log().info(u"attach:stalling a call"_s);
            requestLog.answered(RequestLog::NO_STATUS, 0);
            return;
        case Misbehaviour::ServerError:
            responder.write(QHttpServerResponder::StatusCode::InternalServerError);
            requestLog.answered(500, 0);
            return;
        case Misbehaviour::DropAfterHandling:
            log().info(u"attach:dropping the connection after running a call"_s);
            (void)handle(request.body());
            socket->abort();
            requestLog.answered(RequestLog::NO_STATUS, 0);
            return;
        case Misbehaviour::TruncatedAnswer: {
            log().info(u"attach:cutting an answer short"_s);
            // The header promises the full size but only half follows: an answer of 1001 bytes
            // announces 1001 and sends 500. Writing to the socket directly is what allows the
            // mismatch.
            const QByteArray answer = handle(request.body());
            const QByteArray half = answer.left(answer.size() / 2);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + QByteArray(AmfPacket::CONTENT_TYPE.latin1())
                + "\r\nContent-Length: " + QByteArray::number(answer.size()) + "\r\n\r\n" + half);
            // abort discards unsent data, so the half has to be flushed first.
            socket->flush();
            socket->abort();
            requestLog.answered(200, half.size());
            return;
        }
        case Misbehaviour::None:
            break;
        }
        const QByteArray answer = handle(request.body());
        if (answer.isEmpty()) {
            responder.write(QHttpServerResponder::StatusCode::BadRequest);
            requestLog.answered(400, 0);
            return;
        }
        responder.write(answer, AmfPacket::CONTENT_TYPE.latin1());
        requestLog.answered(200, answer.size());
    };
    // Strips trailing slashes down to one form, so "/a/" and "/a" both give the routes "/a" and
    // "/a/"; a lone "/" is kept.
    QString trimmed = m_path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    server.route(trimmed, QHttpServerRequest::Method::Post, handler);
    server.route(trimmed + u'/', QHttpServerRequest::Method::Post, handler);
}

QByteArray AmfEndpoint::handle(const QByteArray &requestPacket)
{
    QString error;
    const std::optional<AmfPacket> request = AmfPacket::decode(requestPacket, &error);
    if (!request) {
        log().warn(u"handle:unreadable request. reason={0}"_s, error);
        return {};
    }

    // The login of a packet covers the calls after it in the same packet.
    std::optional<RemoteFault> loginFault;
    QString username;
    QString password;
    bool loggedIn = false;

    AmfPacket response;
    for (const AmfPacket::Body &body : request->bodies) {
        QVariant value = body.value;
        // The message may come wrapped in a list, of which only the first element is read; an
        // empty list gives an invalid QVariant.
        if (value.metaType().id() == QMetaType::QVariantList)
            value = value.toList().value(0);
        const std::optional<AmfMessage> message = AmfMessage::fromVariant(value);
        AmfMessage answerMessage;
        if (!message) {
            answerMessage = AmfMessage::error(AmfMessage{}, u"Server.Processing"_s, u"No messaging object"_s,
                u"The body holds no message."_s);
        } else if (message->kind == AmfMessage::Kind::Remoting && m_answered.contains(message->messageId)) {
            // A repeated id gets the stored answer without running the operation again, though
            // under the response URI of the current body.
            answerMessage = m_answered.value(message->messageId);
        } else {
            answerMessage = answer(*message, loginFault, username, password, loggedIn);
            // Messages without an id are not stored, since they would all share one entry and
            // receive each other's answers.
            if (message->kind == AmfMessage::Kind::Remoting && !message->messageId.isEmpty()) {
                m_answered.insert(message->messageId, answerMessage);
                m_answeredOrder.append(message->messageId);
                // Drops the oldest id when the 257th is stored. Each stored id stands in the list
                // once, because a remembered id never gets here.
                if (m_answeredOrder.size() > MAX_REMEMBERED_ANSWERS)
                    m_answered.remove(m_answeredOrder.takeFirst());
            }
        }
        const bool isError = answerMessage.kind == AmfMessage::Kind::Error;
        response.bodies.append({body.responseUri + (isError ? u"/onStatus"_s : u"/onResult"_s), u""_s,
            answerMessage.toCompactAmfObject().toVariant()});
    }
    return response.encode();
}

AmfMessage AmfEndpoint::answer(const AmfMessage &message, std::optional<RemoteFault> &loginFault,
    QString &username, QString &password, bool &loggedIn)
{
    if (message.kind == AmfMessage::Kind::Command) {
        switch (message.commandOperation) {
        case AmfMessage::COMMAND_CLIENT_PING: {
            AmfMessage ack = AmfMessage::acknowledge(message, {});
            const QString id = message.headers.value(QString(AmfMessage::HEADER_DS_ID)).toString();
            ack.headers.insert(QString(AmfMessage::HEADER_DS_ID),
                id.isEmpty() || id == "nil"_L1 ? AmfMessage::newMessageId() : id);
            return ack;
        }
        case AmfMessage::COMMAND_LOGIN: {
            // The first colon splits the text, so a password may hold colons itself: "ann:x:y"
            // gives the name ann and the password x:y.
            const QString credentials = Base64Encoder::decodeToString(message.body.toString());
            const qsizetype colon = credentials.indexOf(u':');
            // Without the colon nothing tells the name from the password: the
            // whole text is a secret, and no name is taken from it.
            username = colon < 0 ? QString() : credentials.left(colon);
            password = colon < 0 ? QString() : credentials.mid(colon + 1);
            // A later login in the same packet replaces the outcome of an earlier one. With no
            // authenticator set there is no fault, and the login counts as accepted.
            loginFault = m_authenticator ? m_authenticator(username, password) : std::nullopt;
            loggedIn = !loginFault;
            if (loginFault) {
                if (colon < 0)
                    log().info(u"answer:login refused. the credential has no name part"_s);
                else
                    log().info(u"answer:login refused. user={0}"_s, username);
                return AmfMessage::error(
                    message, loginFault->faultCode, loginFault->faultString, loginFault->faultDetail);
            }
            return AmfMessage::acknowledge(message, u"success"_s);
        }
        default:
            return AmfMessage::acknowledge(message, {});
        }
    }

    if (message.kind != AmfMessage::Kind::Remoting)
        return AmfMessage::error(message, u"Server.Processing"_s, u"Unsupported message"_s,
            u"Only remoting and command messages are served here."_s);

    // Logged before the lookup and the login check, so unknown and refused calls appear too, while
    // repeats answered from memory do not.
    m_callLog.append(keyOf(message.destination, message.operation));
    const auto it = m_operations.constFind(keyOf(message.destination, message.operation));
    if (it == m_operations.cend()) {
        return AmfMessage::error(message, u"Server.ResourceUnavailable"_s,
            u"No operation '%1' on destination '%2'"_s.arg(message.operation, message.destination),
            QString());
    }
    if (it->access == Access::Authenticated && !loggedIn) {
        // The fault of a refused login takes precedence; the general one is for packets that sent
        // no login before this call.
        const RemoteFault fault = loginFault.value_or(
            RemoteFault(QString(RemoteFault::CLIENT_AUTHENTICATION), u"Authentication failed"_s,
                u"Credentials are required for destination '%1'"_s.arg(message.destination)));
        return AmfMessage::error(message, fault.faultCode, fault.faultString, fault.faultDetail);
    }

    RemotingCall call;
    call.destination = message.destination;
    call.operation = message.operation;
    call.arguments = message.body.toList();
    // After a refused login the locals still hold the rejected pair, so an open operation is given
    // empty strings instead.
    call.username = loggedIn ? username : QString();
    call.password = loggedIn ? password : QString();
    call.authenticated = loggedIn;

    RemotingReply reply;
    // A std::exception from a handler becomes a fault for this one message, so the other bodies of
    // the packet still get answers.
    try {
        reply = it->handler(call);
    } catch (const std::exception &e) {
        reply = RemotingReply::failure(
            u"Server.Processing"_s, u"Operation failed"_s, QString::fromUtf8(e.what()));
    }
    if (reply.fault) {
        AmfMessage error = AmfMessage::error(
            message, reply.fault->faultCode, reply.fault->faultString, reply.fault->faultDetail);
        error.rootCause = reply.fault->rootCause;
        return error;
    }
    return AmfMessage::acknowledge(message, reply.result);
}

} // namespace qtx
