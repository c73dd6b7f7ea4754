#pragma once

#include "platform/events/EventTarget.h"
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
    using Handler = std::function<void(SynchronizationEvent &)>;

    explicit SyncResponder(QObject *parent = nullptr);

    void dispatchEvent(SynchronizationEvent &event);
    void dispatchEvent(SynchronizationEvent &&event) { dispatchEvent(event); }

    // Calls `handler` for synchronisation events of `type` while `context`
    // lives; removeEventListener() with the returned id stops it.
    EventTarget::ListenerId addEventListener(const QString &type, QObject *context, Handler handler);
    void removeEventListener(EventTarget::ListenerId id) { EventTarget::removeEventListener(this, id); }
};

} // namespace qtx
