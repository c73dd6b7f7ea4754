#pragma once

#include "platform/amf/AmfMessage.h"
#include "platform/amf/RemoteFault.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

class QHttpServer;

namespace qtx {

// One remote call as a destination's operation sees it.
struct RemotingCall {
    QString destination;
    QString operation;
    QVariantList arguments;
    // The channel credentials of the packet's login, when it carried one and
    // they were accepted (or the destination is open).
    QString username;
    QString password;
    bool authenticated = false;
};

// What an operation answers: a result value, or a fault.
struct RemotingReply {
    QVariant result;
    std::optional<RemoteFault> fault;

    [[nodiscard]] static RemotingReply ok(const QVariant &result = {}) { return {result, std::nullopt}; }
    [[nodiscard]] static RemotingReply failure(const RemoteFault &fault) { return {{}, fault}; }
    [[nodiscard]] static RemotingReply failure(
        const QString &code, const QString &string, const QString &detail)
    {
        return {{}, RemoteFault(code, string, detail)};
    }
};

// An AMF remoting endpoint on the stand-in server: decodes each POSTed packet,
// answers the client ping and the channel login, and hands every remoting
// message to the operation registered for its destination and operation name.
// Services register their operations here, so new destinations never need a
// change to the dispatch itself.
//
// Channel logins are checked by the authenticator; a packet whose login fails
// gets that fault for its calls, and a call to a protected destination
// without a login gets "Client.Authentication".
class AmfEndpoint : public QObject
{
    Q_OBJECT

public:
    using OperationHandler = std::function<RemotingReply(const RemotingCall &)>;
    // Nothing when the pair is accepted, else the fault to answer.
    using Authenticator
        = std::function<std::optional<RemoteFault>(const QString &username, const QString &password)>;

    enum class Access { Authenticated, Open };

    // What the endpoint does to the next requests, so tests can prove the
    // client survives: drop the connection after reading the request, drop it
    // after running the calls but before answering, drop it halfway through
    // the answer, never answer, or answer HTTP 500.
    enum class Misbehaviour { None, DropConnection, DropAfterHandling, TruncatedAnswer, Stall, ServerError };

    explicit AmfEndpoint(QString path, QObject *parent = nullptr);
    ~AmfEndpoint() override;

    [[nodiscard]] const QString &path() const { return m_path; }

    void setAuthenticator(Authenticator authenticator) { m_authenticator = std::move(authenticator); }
    void registerOperation(const QString &destination, const QString &operation, OperationHandler handler,
        Access access = Access::Authenticated);
    [[nodiscard]] bool hasOperation(const QString &destination, const QString &operation) const;

    // Applies to the next `count` requests (every request while count < 0).
    void setMisbehaviour(Misbehaviour misbehaviour, int count = 1);

    // Routes POST requests of the endpoint's path (with and without a trailing "/").
    void attach(QHttpServer &server);

    // The answer packet for a request packet; what the HTTP route sends.
    // Empty for a request that is no AMF packet (the route answers 400).
    [[nodiscard]] QByteArray handle(const QByteArray &requestPacket);

    // HTTP requests that reached the endpoint, misbehaved-on ones included.
    [[nodiscard]] int requestCount() const { return m_requestCount; }
    // Operation names ("Destination/operation") in the order they were called.
    [[nodiscard]] const QStringList &callLog() const { return m_callLog; }

private:
    struct Registration {
        OperationHandler handler;
        Access access = Access::Authenticated;
    };

    [[nodiscard]] Misbehaviour takeMisbehaviour();
    [[nodiscard]] AmfMessage answer(const AmfMessage &message, std::optional<RemoteFault> &loginFault,
        QString &username, QString &password, bool &loggedIn);

    QString m_path;
    Authenticator m_authenticator;
    QHash<QString, Registration> m_operations; // "destination/operation"
    Misbehaviour m_misbehaviour = Misbehaviour::None;
    int m_misbehaviourCount = 0;
    int m_requestCount = 0;
    QStringList m_callLog;
    // Answers by message id: an HTTP stack may send a request again when the
    // connection drops before the answer, and a call must run only once.
    QHash<QString, AmfMessage> m_answered;
    QList<QString> m_answeredOrder;
};

} // namespace qtx
