#pragma once

#include <QObject>

#include <functional>

namespace qtx {

// The deferred property commit of a component: setters mark what changed and
// call invalidate(); the commit runs once, on the next turn of the event
// loop, however many setters ran. Bound to its owner, so a commit queued for
// a destroyed component never runs.
class CommitScheduler
{
public:
    CommitScheduler(QObject *owner, std::function<void()> commit);
    ~CommitScheduler();
    Q_DISABLE_COPY_MOVE(CommitScheduler)

    void invalidate();
    [[nodiscard]] bool isPending() const { return m_pending; }
    // Runs a pending commit now (for layout that needs the result at once).
    void validateNow();

    // Runs every commit pending on this thread, oldest first, and the layout
    // passes they ask for, until they stop asking for each other (within a
    // few rounds): what a frame needs just before it is painted, so it never
    // shows the state its own queued work is about to change.
    static void settlePending();

private:
    QObject *m_owner;
    std::function<void()> m_commit;
    bool m_pending = false;
};

} // namespace qtx
