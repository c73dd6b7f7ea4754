#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <functional>

class QNetworkAccessManager;

namespace qtx {

class AmfHttpChannel;
class RemoteFault;
class RemoteOperation;

// A remote destination on an AMF remoting endpoint. Each call goes out as one
// HTTP POST carrying the channel's command messages (the client ping on the
// first call, the channel login with the Base64 "name:password" credentials
// when credentials are set) followed by the remoting message, so every request
// presents its credentials and no server session is needed.
//
// The request time-out counts in seconds; its default is the setting
// "remoting/requestTimeoutSeconds" (10000 when unset). Certificates are always
// checked; extra trusted CA certificates come from the file that the setting
// "network/caCertificatesFile" names (see NetworkAccess).
class RemoteObject : public QObject
{
    Q_OBJECT

public:
    static constexpr int DEFAULT_REQUEST_TIMEOUT_SECONDS = 10000;
    static constexpr QLatin1StringView SETTING_REQUEST_TIMEOUT{"remoting/requestTimeoutSeconds"};

    // `network` defaults to the process's one manager.
    explicit RemoteObject(
        QString destination, QObject *parent = nullptr, QNetworkAccessManager *network = nullptr);
    ~RemoteObject() override;

    [[nodiscard]] const QString &destination() const { return m_destination; }

    [[nodiscard]] QUrl endpoint() const { return m_endpoint; }
    void setEndpoint(const QUrl &endpoint);

    // The channel credentials; never logged.
    void setCredentials(const QString &username, const QString &password);
    [[nodiscard]] bool hasCredentials() const { return m_hasCredentials; }
    [[nodiscard]] const QString &username() const { return m_username; }

    [[nodiscard]] int requestTimeout() const { return m_requestTimeoutSeconds; }
    void setRequestTimeout(int seconds) { m_requestTimeoutSeconds = seconds; }
    // The time-out in milliseconds, for tests that cannot wait seconds; wins
    // over the seconds value while above zero.
    void setRequestTimeoutMsForTesting(int ms) { m_requestTimeoutMsOverride = ms; }

    // The operation of that name, made on first use and owned by this object.
    [[nodiscard]] RemoteOperation *getOperation(const QString &name);

    // Starts a call; used by RemoteOperation::send().
    quint64 invoke(RemoteOperation *operation, const QVariantList &arguments);

    [[nodiscard]] static int defaultRequestTimeoutSeconds();

private:
    void finishCall(
        quint64 callId, RemoteOperation *operation, const QVariant *result, const RemoteFault *fault);

    QString m_destination;
    QUrl m_endpoint;
    QString m_username;
    QString m_password;
    bool m_hasCredentials = false;
    int m_requestTimeoutSeconds;
    int m_requestTimeoutMsOverride = 0;
    QHash<QString, RemoteOperation *> m_operations;
    AmfHttpChannel *m_channel = nullptr;
    QNetworkAccessManager *m_network;
};

} // namespace qtx
