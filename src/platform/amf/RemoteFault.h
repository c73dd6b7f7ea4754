#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace qtx {

// The fault of a remote call: from the server's error message, or made by the
// client when the call could not complete (codes below).
class RemoteFault
{
public:
    // The server could not be reached (refused, unknown host, TLS failure,
    // HTTP error status): nothing was processed.
    static constexpr QLatin1StringView CLIENT_ERROR_MESSAGE_SEND{"Client.Error.MessageSend"};
    // The connection broke after the request went out: the server may or may
    // not have processed it.
    static constexpr QLatin1StringView CLIENT_ERROR_DELIVERY_IN_DOUBT{"Client.Error.DeliveryInDoubt"};
    // No answer within the request time-out.
    static constexpr QLatin1StringView CLIENT_ERROR_REQUEST_TIMEOUT{"Client.Error.RequestTimeout"};
    static constexpr QLatin1StringView CHANNEL_AUTHENTICATION_ERROR{"Channel.Authentication.Error"};
    static constexpr QLatin1StringView CLIENT_AUTHENTICATION{"Client.Authentication"};

    RemoteFault() = default;
    RemoteFault(QString code, QString string, QString detail)
        : faultCode(std::move(code))
        , faultString(std::move(string))
        , faultDetail(std::move(detail))
    { }

    QString faultCode;
    QString faultString;
    QString faultDetail;
    QVariant rootCause;

    // The fault event's text form, used in log lines:
    // [RPC Fault faultString="..." faultCode="..." faultDetail="..."]
    [[nodiscard]] QString toString() const;

    friend bool operator==(const RemoteFault &a, const RemoteFault &b)
    {
        return a.faultCode == b.faultCode && a.faultString == b.faultString && a.faultDetail == b.faultDetail;
    }
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::RemoteFault)
