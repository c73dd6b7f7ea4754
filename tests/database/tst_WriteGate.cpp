/*
 * Exercises a write queue that runs jobs on a thread of its own and reports each outcome through a
 * callback tied to a context object. Each test builds its own gate, submits work, and lets
 * waitForIdle() run the queue dry before it compares what the callbacks wrote into local
 * variables. Covered are the order of jobs, the barrier that holds back later ones, callbacks
 * whose context is gone, and transactions committed as one group. The local variables are captured
 * by reference, so the wait has to come before they go out of scope.
 */
#include "database/SqliteConnection.h"
#include "database/WriteGate.h"
#include "support/TestStorage.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_WriteGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern matches any text, so a single warning fails the running test. Qt Test drops such
    // patterns after each test function, which is why this is set per test and not once.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void jobsRunInOrderOffTheCallingThread();
    void barrierWaitsForEarlierJobsAndHoldsLaterOnes();
    void abandonedBarrierDoesNotCloseTheGate();
    void callbackOfDestroyedContextIsSkipped();
    void queuedTransactionsKeepTheirOwnOutcome_data();
    void queuedTransactionsKeepTheirOwnOutcome();
};

void tst_WriteGate::jobsRunInOrderOffTheCallingThread()
{
    // No database is opened here: the jobs ignore the connection they are given, so this covers
    // the queue alone.
    WriteGate gate;
    QList<int> order;
    std::atomic<bool> offThread{true};
    QThread *const caller = QThread::currentThread();
    for (int i = 0; i < 50; ++i) {
        gate.submitTask(
            [&offThread, caller](SqliteConnection &) {
                // The flag is only ever cleared, so one job out of fifty on the calling thread is
                // enough to fail the test. It is atomic because the jobs write it from the other
                // thread.
                if (QThread::currentThread() == caller)
                    offThread = false;
                return WriteResult();
            },
            this, [&order, i](const WriteResult &) { order.append(i); });
    }
    // Nothing has been waited for yet, so the gate has to count work as pending here however fast
    // the worker is.
    QVERIFY(!gate.isIdle());
    bool idleInLastCallback = false;
    // Asks from inside the last callback whether the gate is idle. The answer must be true, so a
    // job has to stop counting as pending before its callback runs, not after it.
    gate.submitTask([](SqliteConnection &) { return WriteResult(); }, this,
        [&gate, &idleInLastCallback](const WriteResult &) { idleInLastCallback = gate.isIdle(); });
    // Attached before the wait, so it sees the whole batch of 51 jobs drain. One signal is
    // expected for the batch, not one per job.
    QSignalSpy drained(&gate, &WriteGate::drained);
    QVERIFY(gate.waitForIdle());
    QCOMPARE(drained.count(), 1);
    QCOMPARE(order.size(), 50);
    QVERIFY(idleInLastCallback);
    // is_sorted() would also accept a list with gaps, which is why the count of 50 is checked
    // first.
    QVERIFY(std::is_sorted(order.cbegin(), order.cend()));
    QVERIFY(offThread);
}

void tst_WriteGate::barrierWaitsForEarlierJobsAndHoldsLaterOnes()
{
    test::TestStorage storage;
    WriteGate gate;
    const QString path = storage.filePath(u"gate.db"_s);
    QList<QString> events;
    // A failed step appends its error text in place of its name, so the final comparison shows
    // what went wrong and at which position.
    gate.open(path, this, [&](const WriteResult &r) { events.append(r.ok ? u"open"_s : r.error); });
    gate.submitStatement(SqlStatement(u"CREATE TABLE t (a)"_s), this,
        [&](const WriteResult &r) { events.append(r.ok ? u"create"_s : r.error); });
    bool granted = false;
    // From the grant until release() the gate is held. The steps are nested to force their order:
    // the grant starts the exclusive work, and the callback of that work releases the gate.
    gate.acquire(this, [&] {
        granted = true;
        events.append(u"granted"_s);
        // Held: later jobs wait, exclusive work runs.
        gate.runExclusive([] { return WriteResult(); }, this,
            [&](const WriteResult &) {
                events.append(u"exclusive"_s);
                gate.release(
                    path, this, [&](const WriteResult &r) { events.append(r.ok ? u"reopened"_s : r.error); });
            });
    });
    // Queued before the wait begins, while the gate has yet to be held and reopened. It must still
    // come last in the list, after "reopened".
    gate.submitStatement(SqlStatement(u"INSERT INTO t VALUES (1)"_s), this,
        [&](const WriteResult &r) { events.append(r.ok ? u"insert"_s : r.error); });
    QVERIFY(gate.waitForIdle());
    QVERIFY(granted);
    QCOMPARE(events,
        (QList<QString>{u"open"_s, u"create"_s, u"granted"_s, u"exclusive"_s, u"reopened"_s, u"insert"_s}));
    QVERIFY(!gate.isHeld());
}

void tst_WriteGate::abandonedBarrierDoesNotCloseTheGate()
{
    WriteGate gate;
    gate.submitTask(
        [](SqliteConnection &) {
            // Longer than the 50 ms that acquireBlocking() gets below, so that call times out
            // while its barrier is still queued behind this job.
            QThread::msleep(300);
            return WriteResult();
        },
        this, {});
    // After false the caller does not hold the gate and must not need to release it. The next job
    // proves that the abandoned barrier lets the queue go on.
    QVERIFY(!gate.acquireBlocking(50));
    bool ran = false;
    gate.submitTask(
        [](SqliteConnection &) { return WriteResult(); }, this, [&](const WriteResult &) { ran = true; });
    QVERIFY(gate.waitForIdle(5000));
    QVERIFY(ran);
    QVERIFY(!gate.isHeld());
    // A barrier that is waited for is granted, and released again.
    QVERIFY(gate.acquireBlocking(5000));
    // After true the caller owns the gate until it calls release().
    QVERIFY(gate.isHeld());
    gate.release();
    QVERIFY(gate.waitForIdle());
    QVERIFY(!gate.isHeld());
}

void tst_WriteGate::callbackOfDestroyedContextIsSkipped()
{
    WriteGate gate;
    bool called = false;
    {
        // Destroyed at the end of this block, while the job is still in its 50 ms sleep, so the
        // callback falls due when its context no longer exists.
        QObject context;
        gate.submitTask(
            [](SqliteConnection &) {
                QThread::msleep(50);
                return WriteResult();
            },
            &context, [&](const WriteResult &) { called = true; });
    }
    // A skipped callback has to count as finished too, or this wait would fail.
    QVERIFY(gate.waitForIdle());
    QVERIFY(!called);
}

void tst_WriteGate::queuedTransactionsKeepTheirOwnOutcome_data()
{
    // The statement in "failing" becomes the third one of transaction 2. "expectedError" needs to
    // be just a part of the reported message, in any letter case.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("expectedError");
    // A failing statement is undone alone inside the shared commit.
    QTest::newRow("statement fails") << u"INSERT INTO missing VALUES (1)"_s << u"no such table"_s;
    // A deferred constraint fails the shared commit itself: every transaction
    // then runs on its own, so only the faulty one is lost.
    QTest::newRow("commit fails") << u"INSERT INTO child (parent) VALUES (99)"_s << u"FOREIGN KEY"_s;
    // The conflict ends the whole shared transaction: the statement after it
    // must not commit on its own, neither in the group nor when run again alone.
    QTest::newRow("engine ends the transaction")
        << u"INSERT OR ROLLBACK INTO taken VALUES (1)"_s << u"UNIQUE"_s;
}

// Queues five transactions behind a job that blocks the worker and breaks number 2 in the way the
// data row says. The other four must be stored and reported as if each had run alone.
void tst_WriteGate::queuedTransactionsKeepTheirOwnOutcome()
{
    QFETCH(QString, failing);
    QFETCH(QString, expectedError);
    test::TestStorage storage;
    WriteGate gate;
    const QString path = storage.filePath(u"group.db"_s);
    gate.open(path, this, [](const WriteResult &) {});
    gate.submitTask(
        [](SqliteConnection &connection) {
            WriteResult result;
            // SQLite by default enforces foreign keys only on a connection that asks for it, and
            // the "commit fails" row depends on that. The chain stops at the first failing
            // statement, so the error text is that statement's.
            result.ok = connection.execute(u"PRAGMA foreign_keys = ON"_s, &result.error)
                && connection.execute(u"CREATE TABLE t (a INTEGER)"_s, &result.error)
                && connection.execute(u"CREATE TABLE parent (id INTEGER PRIMARY KEY)"_s, &result.error)
                && connection.execute(u"CREATE TABLE child (parent INTEGER REFERENCES parent(id) "
                                      "DEFERRABLE INITIALLY DEFERRED)"_s,
                    &result.error)
                && connection.execute(u"CREATE TABLE taken (id INTEGER PRIMARY KEY)"_s, &result.error)
                && connection.execute(u"INSERT INTO taken VALUES (1)"_s, &result.error);
            return result;
        },
        this, [](const WriteResult &r) { QVERIFY2(r.ok, qPrintable(r.error)); });

    // Hold the worker until all of them are queued, so they go as one group.
    std::atomic<bool> go{false};
    // A failed check before the release must not leave the worker spinning.
    const auto release = qScopeGuard([&go] { go = true; });
    gate.submitTask(
        [&go](SqliteConnection &) {
            while (!go)
                QThread::msleep(1);
            return WriteResult();
        },
        this, [](const WriteResult &) {});
    // A second connection sees committed rows only, which makes it a fair witness of what the gate
    // has really stored.
    SqliteConnection reader;
    QVERIFY(reader.open(path));
    reader.setBusyTimeout(5000);
    QList<WriteResult> results(5);
    // -1 marks a callback or query that never succeeded, as distinct from 0, a query that found no
    // rows.
    QList<qsizetype> visibleOnCompletion(5, -1);
    for (int i = 0; i < 5; ++i) {
        Transaction transaction;
        // Transaction i writes i and i + 100, so 3 and 103 for number 3, and a stored value tells
        // which transaction it came from.
        transaction.addStatement(u"INSERT INTO t VALUES (:a)"_s, QVariantMap{{u":a"_s, i}});
        transaction.addStatement(u"INSERT INTO t VALUES (:a)"_s, QVariantMap{{u":a"_s, i + 100}});
        // Transaction 2 writes 2 and 102, fails, and then tries 202. A stored 202 would mean that
        // a statement after the failure was committed on its own.
        if (i == 2) {
            transaction.addStatement(failing);
            transaction.addStatement(u"INSERT INTO t VALUES (:a)"_s, QVariantMap{{u":a"_s, i + 200}});
        }
        gate.submit(std::move(transaction), this, [&, i](const WriteResult &r) {
            results[i] = r;
            // A completion is reported only once its rows are on disk for
            // every other connection.
            SqlResult rows;
            if (reader.query(
                    u"SELECT a FROM t WHERE a IN (:a, :b)"_s, {u":a"_s, u":b"_s}, {i, i + 100}, &rows))
                visibleOnCompletion[i] = rows.size();
        });
    }
    go = true;
    QVERIFY(gate.waitForIdle());

    for (int i = 0; i < 5; ++i) {
        QCOMPARE(results[i].ok, i != 2);
        // Transaction 2 must show 0 rows, since its two good inserts are undone along with the
        // faulty statement.
        QCOMPARE(visibleOnCompletion[i], i != 2 ? 2 : 0);
        // Each transaction reports its own two rows, not the eight of the whole group.
        if (i != 2)
            QCOMPARE(results[i].rowsAffected, qint64(2));
    }
    QVERIFY2(results[2].error.contains(expectedError, Qt::CaseInsensitive), qPrintable(results[2].error));

    SqlResult rows;
    QVERIFY(reader.query(u"SELECT a FROM t ORDER BY a"_s, {}, {}, &rows));
    QList<int> stored;
    for (const SqlRow &row : rows)
        stored.append(row.value(u"a"_s).toInt());
    // Neither 2, 102 nor 202 may appear, and no value may appear twice, as it would if a
    // transaction run again alone kept its rows from the group.
    QCOMPARE(stored, (QList<int>{0, 1, 3, 4, 100, 101, 103, 104}));
}

QTEST_GUILESS_MAIN(tst_WriteGate)
#include "tst_WriteGate.moc"
