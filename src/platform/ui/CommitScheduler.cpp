#include "platform/ui/CommitScheduler.h"

namespace qtx {

CommitScheduler::CommitScheduler(QObject *owner, std::function<void()> commit)
    : m_owner(owner)
    , m_commit(std::move(commit))
{ }

void CommitScheduler::invalidate()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        m_owner, [this] { validateNow(); }, Qt::QueuedConnection);
}

void CommitScheduler::validateNow()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_commit();
}

} // namespace qtx
