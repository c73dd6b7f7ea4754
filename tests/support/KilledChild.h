#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace qtx::test {

// What one run of a child came to.
struct ChildRun {
    bool killed = false; // stopped by the kill, not ended by itself
    int exitCode = -1;
    long ioCalls = 0; // the file operations it made, on a run left to finish
};

// This test's own executable started again as a child (its arguments select
// the child's part) on a storage directory, with IoKiller preloaded: killed at
// a chosen file operation, the way a power cut or the system's task killer
// stops the application, or left to finish and count its operations.
class KilledChild
{
public:
    explicit KilledChild(QStringList arguments);

    // False where the preload library was not built (it needs the Linux loader).
    [[nodiscard]] static bool isAvailable();

    // killAt 0 lets the child finish. The event loop runs meanwhile, so a
    // server in this process keeps answering it; a hung child is stopped and
    // counts as neither killed nor finished.
    [[nodiscard]] ChildRun run(const QString &storage, long killAt) const;

    struct Checks {
        std::function<void()> prepare; // the storage as each run finds it
        std::function<void(const QByteArray &where)> afterKill; // what a restart finds
        std::function<void(const QByteArray &where)> afterRerun; // once a fresh run has completed
    };

    // Kills runs at `points` operations spread over a whole run's count, the
    // first and the last among them; after each kill a fresh run must complete.
    // Fails the running test at the first fault, and when fewer than half the
    // points were reached (the counts differ a little from run to run).
    void killAtSpreadPoints(const QString &storage, long ioCalls, int points, const Checks &checks) const;

private:
    QStringList m_arguments;
};

} // namespace qtx::test
