#pragma once

#include "platform/amf/AmfMessage.h"
#include "platform/amf/RemoteFault.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace qtx {

// The HTTP side of a remote object: sends one AMF packet per call with the
// channel's command messages ahead of the call's message, and turns what comes
// back (or what goes wrong on the way) into a result or a fault.
class AmfHttpChannel : public QObject
{
    Q_OBJECT

public:
    struct Outcome {
        bool ok = false;
        QVariant result;
        RemoteFault fault;
    };
    using Completion = std::function<void(const Outcome &)>;

    AmfHttpChannel(QNetworkAccessManager *network, QObject *parent);
    ~AmfHttpChannel() override;

    // `credentials` is the Base64 "name:password" text, or empty for none.
    // `done` runs exactly once, on this object's thread, unless the channel is
    // destroyed first.
    void send(const QUrl &endpoint, const QString &credentials, const AmfMessage &message, int timeoutMs,
        Completion done);

    [[nodiscard]] const QString &clientId() const { return m_clientId; }

private:
    void onFinished(
        QNetworkReply *reply, int bodyCount, const Completion &done, bool timedOut, bool requestSent);

    QNetworkAccessManager *m_network;
    QList<QPointer<QNetworkReply>> m_replies;
    QString m_clientId; // the server's DSId once a ping has been answered
    bool m_pinged = false;
};

} // namespace qtx
