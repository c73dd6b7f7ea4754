#pragma once

#include <QSslConfiguration>
#include <QString>

class QNetworkAccessManager;
class QNetworkRequest;

namespace qtx {

// The process's one QNetworkAccessManager and the TLS configuration every
// request carries. Certificate checks are never turned off: the only thing a
// setting can do is add CA certificates (PEM) from the file that
// "network/caCertificatesFile" names, for a server whose certificate the
// system does not know (a private CA, a test certificate).
class NetworkAccess
{
public:
    static constexpr QLatin1StringView SETTING_CA_FILE{"network/caCertificatesFile"};

    // Made on first use, owned by the application object.
    [[nodiscard]] static QNetworkAccessManager *manager();

    // The system CAs plus those of the configured file (read on every call,
    // so a changed setting takes effect at the next request).
    [[nodiscard]] static QSslConfiguration sslConfiguration();
    // The same with the CA file named explicitly; an unreadable file adds nothing.
    [[nodiscard]] static QSslConfiguration sslConfiguration(const QString &caFile);

    // Sets the TLS configuration on a request to an https address.
    static void prepare(QNetworkRequest &request);
};

} // namespace qtx
