#pragma once

#include "sync/SynchronizationEvent.h"

#include <QObject>

#include <functional>

namespace qtx {

// A plain dispatcher of synchronisation events: the caller makes one, listens
// on it and hands it to a client, which reports on it.
class SyncResponder : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const SynchronizationEvent &)>;

    explicit SyncResponder(QObject *parent = nullptr);

    void dispatchEvent(const SynchronizationEvent &event);

    // Calls `handler` for events of `type` while `context` lives; disconnect
    // the returned connection to stop listening.
    QMetaObject::Connection addEventListener(const QString &type, const QObject *context, Handler handler);
    QMetaObject::Connection addEventListener(const char *type, const QObject *context, Handler handler)
    {
        return addEventListener(QString::fromLatin1(type), context, std::move(handler));
    }

Q_SIGNALS:
    void eventDispatched(const qtx::SynchronizationEvent &event);
};

} // namespace qtx
