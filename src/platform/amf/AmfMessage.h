#pragma once

#include "platform/amf/AmfObject.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace qtx {

// The messaging objects that travel inside the bodies of a remoting packet:
// command messages (client ping, channel login), remoting messages (a call),
// acknowledge messages (a result) and error messages (a fault). The compact
// externalizable forms that servers send ("DSK", "DSA", "DSC") decode to the
// same message as their full class.
class AmfMessage
{
public:
    enum class Kind { Remoting, Command, Acknowledge, Error, Async, Unknown };

    // Command operations the client sends.
    static constexpr int COMMAND_CLIENT_PING = 5;
    static constexpr int COMMAND_LOGIN = 8;
    static constexpr int COMMAND_LOGOUT = 9;

    // Header names of the messaging protocol.
    static constexpr QLatin1StringView HEADER_DS_ID{"DSId"};
    static constexpr QLatin1StringView HEADER_ENDPOINT{"DSEndpoint"};
    static constexpr QLatin1StringView HEADER_MESSAGING_VERSION{"DSMessagingVersion"};
    static constexpr QLatin1StringView HEADER_REQUEST_TIMEOUT{"DSRequestTimeout"};

    Kind kind = Kind::Unknown;
    QString messageId;
    QString clientId;
    QString correlationId;
    QString destination;
    QString source;
    QString operation; // remoting: the operation name
    int commandOperation = 0; // command: one of COMMAND_*
    QVariant body;
    QVariantMap headers;
    qint64 timestamp = 0;
    qint64 timeToLive = 0;
    // Error messages only.
    QString faultCode;
    QString faultString;
    QString faultDetail;
    QVariant rootCause;
    QVariant extendedData;

    [[nodiscard]] static AmfMessage remoting(
        const QString &destination, const QString &operation, const QVariantList &arguments);
    [[nodiscard]] static AmfMessage command(int operation, const QVariant &body = {});
    [[nodiscard]] static AmfMessage acknowledge(const AmfMessage &request, const QVariant &body);
    [[nodiscard]] static AmfMessage error(const AmfMessage &request, const QString &faultCode,
        const QString &faultString, const QString &faultDetail);

    // A fresh upper-case UUID text, as message ids are written.
    [[nodiscard]] static QString newMessageId();

    [[nodiscard]] AmfObject toAmfObject() const;
    // The compact externalizable form where the message has one (acknowledge
    // messages, as servers answer), else the full form.
    [[nodiscard]] AmfObject toCompactAmfObject() const;
    // Nothing when the value is no messaging object.
    [[nodiscard]] static std::optional<AmfMessage> fromVariant(const QVariant &value);
    [[nodiscard]] static QString className(Kind kind);
};

} // namespace qtx
