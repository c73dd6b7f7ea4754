#include "platform/ui/CommitScheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>

namespace qtx {

namespace {
// Set when the thread's list goes at the thread's end: a component destroyed
// after that (at process exit) with a commit still pending has no list to leave.
thread_local bool t_pendingListGone = false;

struct PendingList {
    // In the order they were invalidated; a scheduler leaves when it commits or is destroyed.
    QList<CommitScheduler *> schedulers;
    ~PendingList() { t_pendingListGone = true; }
};

QList<CommitScheduler *> *pendingOnThisThread()
{
    if (t_pendingListGone)
        return nullptr;
    thread_local PendingList pending;
    return &pending.schedulers;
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
    if (!m_pending)
        return;
    if (QList<CommitScheduler *> *pending = pendingOnThisThread())
        pending->removeOne(this);
}

void CommitScheduler::invalidate()
{
    if (m_pending)
        return;
    m_pending = true;
    if (QList<CommitScheduler *> *pending = pendingOnThisThread())
        pending->append(this);
    QMetaObject::invokeMethod(
        m_owner, [this] { validateNow(); }, Qt::QueuedConnection);
}

void CommitScheduler::validateNow()
{
    if (!m_pending)
        return;
    m_pending = false;
    if (QList<CommitScheduler *> *pending = pendingOnThisThread())
        pending->removeOne(this);
    m_commit();
}

void CommitScheduler::settlePending()
{
    QList<CommitScheduler *> *list = pendingOnThisThread();
    if (!list)
        return;
    QList<CommitScheduler *> &pending = *list;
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
