#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace qtx {

class SyncResponder;

// Asks the activation service for the sync server's address of an activation
// code ("Activate" / "getUrl") and reports exactly one "SyncComplete" (the
// address) or "SyncFailed" (the text to show) on the responder.
//
// The service's address and its channel credentials are settings
// ("activation/url", "activation/username", "activation/password"); the
// address names the service's host, and the endpoint's path is fixed.
class ActivationClient : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView LOG_CATEGORY{"org.qtx.v2.utils.activation.ActivationClient"};
    static constexpr QLatin1StringView PATH{"/ZorvikActivationServer/activation/amfsecure/"};
    static constexpr QLatin1StringView DESTINATION{"Activate"};
    static constexpr QLatin1StringView OPERATION{"getUrl"};
    static constexpr QLatin1StringView NOT_VALID{"NOT VALID"};
    static constexpr QLatin1StringView SETTING_URL{"activation/url"};
    static constexpr QLatin1StringView SETTING_USERNAME{"activation/username"};
    static constexpr QLatin1StringView SETTING_PASSWORD{"activation/password"};
    static constexpr int REQUEST_TIMEOUT_SECONDS = 10000;
    // An address is stored in the users row and shown; anything longer is no address.
    static constexpr qsizetype MAX_ANSWER_LENGTH = 2048;

    // `network` defaults to the process's one manager.
    explicit ActivationClient(
        SyncResponder *responder, QObject *parent = nullptr, QNetworkAccessManager *network = nullptr);
    ~ActivationClient() override;

    void getSyncUrl(const QString &code);

    // The endpoint from the settings; empty when no address is set.
    [[nodiscard]] static QUrl endpoint();
    // Whether an answer can be a sync server's address: http or https with a host.
    [[nodiscard]] static bool isServerAddress(const QString &answer);

private:
    void report(bool success, const QString &data);

    QPointer<SyncResponder> m_responder;
    QNetworkAccessManager *m_network;
};

} // namespace qtx
