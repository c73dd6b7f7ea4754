#include "database/SqliteConnection.h"
#include "database/WriteGate.h"
#include "support/TestStorage.h"

#include <QRegularExpression>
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
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void jobsRunInOrderOffTheCallingThread();
    void barrierWaitsForEarlierJobsAndHoldsLaterOnes();
    void abandonedBarrierDoesNotCloseTheGate();
    void callbackOfDestroyedContextIsSkipped();
};

void tst_WriteGate::jobsRunInOrderOffTheCallingThread()
{
    WriteGate gate;
    QList<int> order;
    std::atomic<bool> offThread{true};
    QThread *const caller = QThread::currentThread();
    for (int i = 0; i < 50; ++i) {
        gate.submitTask(
            [&offThread, caller](SqliteConnection &) {
                if (QThread::currentThread() == caller)
                    offThread = false;
                return WriteResult();
            },
            this, [&order, i](const WriteResult &) { order.append(i); });
    }
    QVERIFY(!gate.isIdle());
    QSignalSpy drained(&gate, &WriteGate::drained);
    QVERIFY(gate.waitForIdle());
    QCOMPARE(drained.count(), 1);
    QCOMPARE(order.size(), 50);
    QVERIFY(std::is_sorted(order.cbegin(), order.cend()));
    QVERIFY(offThread);
}

void tst_WriteGate::barrierWaitsForEarlierJobsAndHoldsLaterOnes()
{
    test::TestStorage storage;
    WriteGate gate;
    const QString path = storage.filePath(u"gate.db"_s);
    QList<QString> events;
    gate.open(path, this, [&](const WriteResult &r) { events.append(r.ok ? u"open"_s : r.error); });
    gate.submitStatement(SqlStatement(u"CREATE TABLE t (a)"_s), this,
        [&](const WriteResult &r) { events.append(r.ok ? u"create"_s : r.error); });
    bool granted = false;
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
            QThread::msleep(300);
            return WriteResult();
        },
        this, {});
    QVERIFY(!gate.acquireBlocking(50));
    bool ran = false;
    gate.submitTask(
        [](SqliteConnection &) { return WriteResult(); }, this, [&](const WriteResult &) { ran = true; });
    QVERIFY(gate.waitForIdle(5000));
    QVERIFY(ran);
    QVERIFY(!gate.isHeld());
    // A barrier that is waited for is granted, and released again.
    QVERIFY(gate.acquireBlocking(5000));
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
        QObject context;
        gate.submitTask(
            [](SqliteConnection &) {
                QThread::msleep(50);
                return WriteResult();
            },
            &context, [&](const WriteResult &) { called = true; });
    }
    QVERIFY(gate.waitForIdle());
    QVERIFY(!called);
}

QTEST_GUILESS_MAIN(tst_WriteGate)
#include "tst_WriteGate.moc"
