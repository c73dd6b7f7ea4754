#include "platform/ui/CommitScheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>

namespace qtx {

namespace {
// In the order they were invalidated; a scheduler leaves when it commits or is destroyed.
QList<CommitScheduler *> &pendingOnThisThread()
{
    thread_local QList<CommitScheduler *> pending;
    return pending;
}

// Commits and layouts that keep invalidating each other are left to the event loop after this.
constexpr int MAX_ROUNDS = 8;
} // namespace

CommitScheduler::CommitScheduler(QObject *owner, std::function<void()> commit)
    : m_owner(owner)
    , m_commit(std::move(commit))
{ }

CommitScheduler::~CommitScheduler()
{
    if (m_pending)
        pendingOnThisThread().removeOne(this);
}

void CommitScheduler::invalidate()
{
    if (m_pending)
        return;
    m_pending = true;
    pendingOnThisThread().append(this);
    QMetaObject::invokeMethod(
        m_owner, [this] { validateNow(); }, Qt::QueuedConnection);
}

void CommitScheduler::validateNow()
{
    if (!m_pending)
        return;
    m_pending = false;
    pendingOnThisThread().removeOne(this);
    m_commit();
}

void CommitScheduler::settlePending()
{
    QList<CommitScheduler *> &pending = pendingOnThisThread();
    for (int round = 0; round < MAX_ROUNDS; ++round) {
        const bool committed = !pending.isEmpty();
        // One at a time from the live list: a commit may destroy a component
        // whose commit is also pending. Those a commit invalidates wait for
        // the next round.
        for (qsizetype left = pending.size(); left > 0 && !pending.isEmpty(); --left)
            pending.constFirst()->validateNow();
        // A layout that changes a size posts its parent's request for the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (!committed && round > 0)
            return;
    }
}

} // namespace qtx
