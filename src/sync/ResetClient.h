#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace qtx {

class RemoteObject;
class SyncResponder;

// Checks a user name and password against the sync server ("ResetCredentials"
// / "reset"); the answer arrives on the responder as "SyncComplete" with
// "COMPLETE", or "SyncFailed" with the server's fault detail.
class ResetClient : public QObject
{
    Q_OBJECT

public:
    explicit ResetClient(QUrl url, QObject *parent = nullptr, QNetworkAccessManager *network = nullptr);
    ~ResetClient() override;

    [[nodiscard]] const QUrl &url() const { return m_url; }

    void verify(SyncResponder *responder, const QString &username, const QString &password);

private:
    QUrl m_url;
    QNetworkAccessManager *m_network;
    RemoteObject *m_remote = nullptr;
};

} // namespace qtx
