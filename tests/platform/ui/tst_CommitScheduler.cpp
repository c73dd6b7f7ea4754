/*
 * Checks that CommitScheduler gathers many requests into one later commit. invalidate() marks a
 * commit as pending and leaves it to the event loop, validateNow() runs it at once, and the static
 * settlePending() runs the pending commits of all schedulers without waiting for the loop. The
 * tests count commits or record their order, then call processEvents() to show that a commit
 * already run, or one whose owner is gone, does not run again.
 */
#include "platform/ui/CommitScheduler.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_CommitScheduler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The warning pattern holds for one test function only, so it is set anew before each.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void manySetsCommitOnceLater();
    void destroyedOwnerNeverCommits();
    void settlingRunsPendingCommitsOldestFirstWithTheirLayouts();
    void settlingSurvivesACommitThatDestroysAnother();
    void settlingEndsWhenCommitsKeepAskingForEachOther();
};

namespace {
// Counts the layout requests it is sent, and may commit when it gets one (as a resized widget would).
class LayoutCounter : public QObject
{
public:
    int requests = 0;
    std::function<void()> onRequest;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::LayoutRequest)
            return QObject::event(e);
        ++requests;
        if (onRequest)
            onRequest();
        return true;
    }
};
} // namespace

void tst_CommitScheduler::manySetsCommitOnceLater()
{
    QObject owner;
    int commits = 0;
    CommitScheduler commit(&owner, [&] { ++commits; });
    commit.invalidate();
    commit.invalidate();
    commit.invalidate();
    QCOMPARE(commits, 0);
    QVERIFY(commit.isPending());
    QCoreApplication::processEvents();
    QCOMPARE(commits, 1);
    commit.invalidate();
    // Running the commit now also uses up the queued request: the count goes to 2 and the event
    // loop below adds nothing.
    commit.validateNow();
    QCOMPARE(commits, 2);
    QCoreApplication::processEvents();
    QCOMPARE(commits, 2);
}

void tst_CommitScheduler::destroyedOwnerNeverCommits()
{
    int commits = 0;
    {
        struct Owner : QObject {
            explicit Owner(int *count)
                : commit(this, [count] { ++*count; })
            { }
            CommitScheduler commit;
        } owner(&commits);
        // The scheduler is a member of its owner, so it is destroyed at the end of this block with
        // the commit still pending.
        owner.commit.invalidate();
    }
    QCoreApplication::processEvents();
    QCOMPARE(commits, 0);
}

void tst_CommitScheduler::settlingRunsPendingCommitsOldestFirstWithTheirLayouts()
{
    QObject owner;
    LayoutCounter layout;
    QStringList order;
    CommitScheduler first(&owner, [&] { order << u"first"_s; });
    CommitScheduler second(&owner, [&] {
        order << u"second"_s;
        // A commit that changes a size asks for a layout pass.
        QCoreApplication::postEvent(&layout, new QEvent(QEvent::LayoutRequest));
    });
    CommitScheduler third(&owner, [&] { order << u"third"_s; });
    // The layout pass makes a commit of its own, which runs in the next round.
    layout.onRequest = [&] { third.invalidate(); };
    // Asked for in the opposite order to construction, so the expected "second", "first" shows
    // that the order of requests decides.
    second.invalidate();
    first.invalidate();

    CommitScheduler::settlePending();
    QCOMPARE(order, QStringList({u"second"_s, u"first"_s, u"third"_s}));
    QCOMPARE(layout.requests, 1);
    QVERIFY(!first.isPending() && !second.isPending() && !third.isPending());
    // The queued turns find nothing left to do.
    QCoreApplication::processEvents();
    QCOMPARE(order.size(), 3);
    QCOMPARE(layout.requests, 1);
}

void tst_CommitScheduler::settlingSurvivesACommitThatDestroysAnother()
{
    // A component that takes a child component down in its commit.
    struct Component : QObject {
        explicit Component(int *count)
            : commit(this, [count] { ++*count; })
        { }
        CommitScheduler commit;
    };
    QObject owner;
    int commits = 0;
    auto child = std::make_unique<Component>(&commits);
    // The parent's commit runs first and destroys the child while the child's own is still
    // pending. A total of 1 proves that the child's was skipped.
    CommitScheduler parent(&owner, [&] {
        ++commits;
        child.reset();
    });
    parent.invalidate();
    child->commit.invalidate();
    CommitScheduler::settlePending();
    QCOMPARE(commits, 1);
    QCoreApplication::processEvents();
    QCOMPARE(commits, 1);
}

void tst_CommitScheduler::settlingEndsWhenCommitsKeepAskingForEachOther()
{
    QObject owner;
    int commits = 0;
    // Each callback calls the other scheduler, so both pointers must exist before either is
    // filled.
    std::unique_ptr<CommitScheduler> ping, pong;
    ping = std::make_unique<CommitScheduler>(&owner, [&] {
        ++commits;
        pong->invalidate();
    });
    pong = std::make_unique<CommitScheduler>(&owner, [&] {
        ++commits;
        ping->invalidate();
    });
    ping->invalidate();
    CommitScheduler::settlePending();
    // Bounded, and what is left still runs from the event loop.
    QVERIFY(commits > 1 && commits < 100);
    QVERIFY(ping->isPending() || pong->isPending());
    const int settled = commits;
    QCoreApplication::processEvents();
    QVERIFY(commits > settled);
    // No event may run between these two resets: a pending commit of pong would call the ping that
    // has just been destroyed.
    ping.reset();
    pong.reset();
}

QTEST_GUILESS_MAIN(tst_CommitScheduler)
#include "tst_CommitScheduler.moc"
