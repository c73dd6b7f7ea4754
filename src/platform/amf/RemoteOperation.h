#pragma once

#include "platform/amf/RemoteFault.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace qtx {

class RemoteObject;

// One named operation of a remote object. send() starts a call with the
// positional arguments and returns at once; exactly one of result() or fault()
// follows for every call, on the UI thread. Listeners that disconnect from
// both when either comes hear nothing more.
class RemoteOperation : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] RemoteObject *remoteObject() const { return m_remoteObject; }

    // Returns the id of the call, which the signals repeat.
    quint64 send(const QVariantList &arguments = {});

Q_SIGNALS:
    void result(const QVariant &value, quint64 callId);
    void fault(const qtx::RemoteFault &fault, quint64 callId);

private:
    friend class RemoteObject;
    RemoteOperation(RemoteObject *remoteObject, QString name);

    RemoteObject *m_remoteObject;
    QString m_name;
};

} // namespace qtx
