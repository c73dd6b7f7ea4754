/*
 * Builds the complete, failed and progress events by value. Each factory sets the type and the
 * fields it has arguments for; others, such as retryPath or syncLogSeq, keep their defaults until
 * the client that dispatches the event fills them.
 */
#include "sync/SynchronizationEvent.h"

namespace qtx {

SynchronizationEvent::SynchronizationEvent(QString type, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable)
{ }

SynchronizationEvent SynchronizationEvent::complete(const QVariant &data)
{
    SynchronizationEvent e(SYNC_COMPLETE);
    e.data = data;
    return e;
}

SynchronizationEvent SynchronizationEvent::failed(const QVariant &data)
{
    SynchronizationEvent e(SYNC_FAILED);
    e.data = data;
    return e;
}

SynchronizationEvent SynchronizationEvent::progress(qint32 code, double level, double max)
{
    SynchronizationEvent e(SYNC_PROGRESS);
    e.code = code;
    e.progressLevel = level;
    e.progressMax = max;
    return e;
}

} // namespace qtx
