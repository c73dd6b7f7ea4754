#pragma once

#include "database/Transaction.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace qtx {

class SqliteConnection;

// The outcome of one job of the write gate.
struct WriteResult {
    bool ok = true;
    // Statement failures in statement order; the last is the transaction's error.
    QStringList statementErrors;
    // The commit itself failed (the transaction was rolled back).
    bool commitFailed = false;
    QString error;
    qint64 rowsAffected = 0;
    qint64 lastInsertRowId = 0;
    QVariant data;
};

// How WriteGate::submitAll queues a batch of transactions.
struct WriteBatchOptions {
    // All of them share one commit, whatever their number (each still in a
    // savepoint of its own, so a failing one is undone alone).
    bool oneCommit = false;
};

// The one FIFO through which every write reaches the database file. A worker
// thread owns the write connection and takes whole jobs off the queue, so two
// writers never interleave; each completion comes back on the UI thread, to a
// callback bound to a context object.
//
// Barriers: acquire() waits until everything queued before it has finished,
// then holds the gate with the write connection closed. Nothing queued later
// runs until release(); work handed to runExclusive() runs on the worker
// meanwhile (file copies of a swap).
class WriteGate : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(const WriteResult &)>;
    using Task = std::function<WriteResult(SqliteConnection &connection)>;

    // At most this many queued transactions share one commit.
    static constexpr int MAX_GROUP_SIZE = 64;

    explicit WriteGate(QObject *parent = nullptr);
    ~WriteGate() override;

    // A whole transaction: begin, every statement in order (all run even when
    // one fails, unless the failure ended the transaction in the engine), then
    // commit, or rollback when any failed.
    void submit(Transaction transaction, QObject *context, Callback done);
    // Several transactions, queued together; done is called for each, in order.
    void submitAll(std::vector<Transaction> transactions, QObject *context, Callback done,
        WriteBatchOptions options = {});
    // One statement on its own.
    void submitStatement(SqlStatement statement, QObject *context, Callback done);
    // Any work on the write connection, in queue order.
    void submitTask(Task task, QObject *context, Callback done);
    // Work on the writer thread around an open: `before` runs first (a
    // failure there ends the job with the connection closed), `after` on the
    // open connection (a failure closes it again).
    struct OpenSteps {
        std::function<WriteResult()> before;
        Task after;
    };
    // (Re)opens the write connection on a file, in queue order.
    void open(const QString &path, QObject *context, Callback done, OpenSteps steps = {});

    void acquire(QObject *context, std::function<void()> granted);
    // Blocks the calling thread until the gate is held; false on time-out.
    [[nodiscard]] bool acquireBlocking(int timeoutMs = 60000);
    void runExclusive(std::function<WriteResult()> work, QObject *context, Callback done);
    // Ends the hold; with a path the write connection reopens on it first and
    // done reports the open.
    void release(const QString &reopenPath = {}, QObject *context = nullptr, Callback done = {});
    [[nodiscard]] bool isHeld() const;
    // How many jobs were ever submitted; a change means something was queued.
    [[nodiscard]] quint64 submittedJobs() const { return m_nextId - 1; }

    // A whole transaction on the connection, as a job runs it; for work that
    // already runs on the writer thread (OpenSteps).
    static WriteResult runTransaction(SqliteConnection &connection, Transaction &transaction);

    // Nothing queued, nothing running, every completion delivered.
    [[nodiscard]] bool isIdle() const { return m_outstanding == 0; }
    // Spins the event loop until idle (or the time-out); for tests and shutdown.
    bool waitForIdle(int timeoutMs = 30000);

Q_SIGNALS:
    void drained();

private:
    struct Job;

    void enqueue(std::unique_ptr<Job> job, bool front = false);
    quint64 registerCallback(QObject *context, Callback done);
    void deliver(quint64 id, const WriteResult &result);
    void workerLoop();
    // Runs every statement of the transaction on the open transaction; false
    // when the transaction ended before the statements did.
    static bool runStatements(
        SqliteConnection &connection, const Transaction &transaction, WriteResult &result);
    static std::vector<WriteResult> runGroup(
        SqliteConnection &connection, const std::vector<Transaction *> &transactions);

    struct Pending {
        QPointer<QObject> context;
        bool hasContext = false;
        Callback done;
    };

    // Worker side, guarded by m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_granted;
    quint64 m_grantedBarrier = 0;
    quint64 m_cancelledBarrier = 0;
    std::deque<std::unique_ptr<Job>> m_queue;
    std::deque<std::unique_ptr<Job>> m_exclusive;
    bool m_held = false;
    bool m_stopping = false;

    // UI side.
    QThread *m_thread = nullptr;
    QHash<quint64, Pending> m_pending;
    quint64 m_nextId = 1;
    quint64 m_lastBatch = 0;
    int m_outstanding = 0;
};

} // namespace qtx
