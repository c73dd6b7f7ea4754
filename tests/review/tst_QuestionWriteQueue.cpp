/*
 * Checks how a queue of database writes tells its listeners when it runs empty. Each test opens a
 * fixture database, queues transactions and registers callbacks, and the Qt event loop then lets
 * the writes finish. Waiters passed to afterDrain run before the single completion action, and
 * both receive the failed flag and the error message.
 */
#include "database/Database.h"
#include "database/TransactionList.h"
#include "review/QuestionWriteQueue.h"
#include "support/LiveFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
Transaction write(const QString &sql)
{
    Transaction transaction;
    transaction.addStatement(sql);
    return transaction;
}
} // namespace

class tst_QuestionWriteQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test drops the pattern after each test function, so it has to be set again for each one.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void oneCompletionActionAtATime();
    void failureReachesEveryoneWaiting();
};

void tst_QuestionWriteQueue::oneCompletionActionAtATime()
{
    LiveFixture fixture(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    QuestionWriteQueue queue(fixture.db());
    // Idle and empty: nothing to wait for.
    bool ranAtOnce = false;
    queue.afterDrain([&](bool failed, const QString &) { ranAtOnce = !failed; });
    QVERIFY(ranAtOnce);

    QStringList order;
    queue.add(write(u"CREATE TABLE t (v)"_s));
    QVERIFY(queue.setCompletionAction([&](bool, const QString &) { order << u"first action"_s; }));
    // A second action is refused, not swapped in, so "second action" must never show up in the
    // order below.
    QVERIFY(!queue.setCompletionAction([&](bool, const QString &) { order << u"second action"_s; }));
    QVERIFY(queue.hasCompletionAction());
    queue.afterDrain([&](bool, const QString &) {
        // What the saved rows' reader sees once the writes are in.
        order << u"waiter sees %1"_s.arg(fixture.value(u"SELECT COUNT(*) FROM t"_s).toInt());
    });
    // The waiter was registered before these inserts yet counts both rows: it waits for the queue
    // to run empty, not just for the writes queued ahead of it.
    queue.add({write(u"INSERT INTO t VALUES (1)"_s), write(u"INSERT INTO t VALUES (2)"_s)});
    QTRY_COMPARE(order, (QStringList{u"waiter sees 2"_s, u"first action"_s}));
    QVERIFY(!queue.hasCompletionAction());
    // The slot is free again for the next command.
    QVERIFY(queue.setCompletionAction([&](bool, const QString &) { order << u"third action"_s; }));
    queue.add(write(u"INSERT INTO t VALUES (3)"_s));
    QTRY_COMPARE(order.size(), 3);
    QCOMPARE(order.last(), u"third action"_s);
}

void tst_QuestionWriteQueue::failureReachesEveryoneWaiting()
{
    LiveFixture fixture(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    QuestionWriteQueue queue(fixture.db());
    QStringList heard;
    queue.add(write(u"INSERT INTO no_such_table VALUES (1)"_s));
    queue.setCompletionAction([&](bool failed, const QString &message) {
        heard << (failed && !message.isEmpty() ? u"action: failed"_s : u"action: fine"_s);
    });
    queue.afterDrain([&](bool failed, const QString &message) {
        heard << (failed && message.contains(u"no_such_table"_s) ? u"waiter: failed"_s : u"waiter: fine"_s);
    });
    // One failed write reports to both listeners, waiter first, just as after a success.
    QTRY_COMPARE(heard, (QStringList{u"waiter: failed"_s, u"action: failed"_s}));
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_QuestionWriteQueue)
#include "tst_QuestionWriteQueue.moc"
