/*
 * Delivers synchronisation events through EventTarget, with this object as the target, and wraps
 * each handler so that it receives the event as a SynchronizationEvent.
 */
#include "sync/SyncResponder.h"

namespace qtx {

SyncResponder::SyncResponder(QObject *parent)
    : QObject(parent)
{ }

void SyncResponder::dispatchEvent(SynchronizationEvent &event)
{
    EventTarget::dispatchEvent(this, event);
}

EventTarget::ListenerId SyncResponder::addEventListener(
    const QString &type, QObject *context, Handler handler)
{
    return EventTarget::listen<SynchronizationEvent>(
        this, type, context, [h = std::move(handler)](SynchronizationEvent &e) { h(e); });
}

} // namespace qtx

#include "moc_SyncResponder.cpp"
