#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace qtx {

// The AMF0 envelope of one remoting request or response over HTTP POST
// ("application/x-amf"): a version, headers and bodies. Each body names its
// target ("null" for messaging requests, "/1/onResult" or "/1/onStatus" for
// answers) and its response address ("/1" ...).
class AmfPacket
{
public:
    static constexpr QLatin1StringView CONTENT_TYPE{"application/x-amf"};
    static constexpr quint16 AMF3_VERSION = 3;

    struct Header {
        QString name;
        bool mustUnderstand = false;
        QVariant value;
    };
    struct Body {
        QString targetUri;
        QString responseUri;
        QVariant value;
    };

    quint16 version = AMF3_VERSION;
    QList<Header> headers;
    QList<Body> bodies;

    [[nodiscard]] QByteArray encode() const;
    // Nothing (and the reason) for a malformed or truncated packet.
    [[nodiscard]] static std::optional<AmfPacket> decode(const QByteArray &data, QString *error = nullptr);
};

} // namespace qtx
