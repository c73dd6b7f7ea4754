#pragma once

#include "platform/amf/RemoteFault.h"
#include "platform/amf/RemoteObject.h"
#include "platform/log/Logger.h"
#include "sync/SyncResponder.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

class QNetworkAccessManager;

namespace qtx {

// One remote call of the sync protocol: the remote object for the client's
// destination at the sync server's address, with the channel credentials and
// the protocol's request time-out, and the answer handed to overridable
// handlers. Reports to its caller through the SyncResponder it is.
class SyncBase : public SyncResponder
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView LOG_CATEGORY{"org.qtx.norvan.sync.SyncBase"};

    explicit SyncBase(QObject *parent = nullptr);
    ~SyncBase() override;

    void setCredentials(const QString &user, const QString &password);
    [[nodiscard]] const QString &username() const { return m_username; }

    void setUrl(const QString &url) { m_url = url; }
    [[nodiscard]] const QString &url() const { return m_url; }

    // The network the remote objects use; the process's one manager when unset.
    void setNetwork(QNetworkAccessManager *network) { m_network = network; }
    [[nodiscard]] QNetworkAccessManager *network() const;

    // The remote object of the call under way, for callers that tune it (tests).
    [[nodiscard]] RemoteObject *remoteObject() const { return m_remote; }

protected:
    // The log of every synchronisation client.
    [[nodiscard]] static const Logger &log();
    [[nodiscard]] virtual QString getOperation() const { return {}; }
    [[nodiscard]] virtual QString getDestination() const { return {}; }
    virtual void sendRemoteObject(const QVariant &argument);
    virtual void handleRemoteResult(const QVariant &result);
    virtual void handleRemoteFault(const RemoteFault &fault);

    // Sends the operation with these positional arguments.
    void callRemote(const QVariantList &arguments);

    void dispatchComplete(const QVariant &data = {});
    void dispatchFailed(const QVariant &data);
    void dispatchProgress(qint32 code, double level = 0, double max = 0);

    QString m_op;
    QString m_url;

private:
    QString m_username;
    QString m_password;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<RemoteObject> m_remote;
    QMetaObject::Connection m_resultConnection;
    QMetaObject::Connection m_faultConnection;
};

} // namespace qtx
