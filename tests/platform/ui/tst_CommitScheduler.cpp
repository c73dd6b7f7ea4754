#include "platform/ui/CommitScheduler.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_CommitScheduler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void manySetsCommitOnceLater();
    void destroyedOwnerNeverCommits();
};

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
        owner.commit.invalidate();
    }
    QCoreApplication::processEvents();
    QCOMPARE(commits, 0);
}

QTEST_GUILESS_MAIN(tst_CommitScheduler)
#include "tst_CommitScheduler.moc"
