#include "database/WriteGate.h"

#include "database/SqliteConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// The write connection waits this long for a reader that is still stepping.
constexpr int WRITE_BUSY_TIMEOUT_MS = 10000;
} // namespace

struct WriteGate::Job {
    enum class Kind { Work, Transaction, Barrier };
    Kind kind = Kind::Work;
    quint64 id = 0;
    // Transactions of one batch that asked for one commit share its number.
    quint64 batch = 0;
    Task task;
    qtx::Transaction transaction;
};

WriteGate::WriteGate(QObject *parent)
    : QObject(parent)
{
    m_thread = QThread::create([this] { workerLoop(); });
    m_thread->setObjectName(u"qtx-database-writer"_s);
    m_thread->start();
}

WriteGate::~WriteGate()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread->wait();
    delete m_thread;
}

quint64 WriteGate::registerCallback(QObject *context, Callback done)
{
    const quint64 id = m_nextId++;
    m_pending.insert(id, Pending{QPointer<QObject>(context), context != nullptr, std::move(done)});
    ++m_outstanding;
    return id;
}

void WriteGate::enqueue(std::unique_ptr<Job> job, bool front)
{
    {
        std::lock_guard lock(m_mutex);
        if (front)
            m_queue.push_front(std::move(job));
        else
            m_queue.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void WriteGate::submitAll(
    std::vector<Transaction> transactions, QObject *context, Callback done, WriteBatchOptions options)
{
    std::vector<std::unique_ptr<Job>> jobs;
    jobs.reserve(transactions.size());
    const quint64 batch = options.oneCommit ? ++m_lastBatch : 0;
    for (Transaction &transaction : transactions) {
        auto job = std::make_unique<Job>();
        job->kind = Job::Kind::Transaction;
        job->batch = batch;
        job->id = registerCallback(context, done);
        job->transaction = std::move(transaction);
        jobs.push_back(std::move(job));
    }
    // Queued under one lock: the worker, woken by the first, would otherwise
    // take it alone and commit the rest in small groups as they trickle in.
    {
        std::lock_guard lock(m_mutex);
        for (auto &job : jobs)
            m_queue.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void WriteGate::submit(Transaction transaction, QObject *context, Callback done)
{
    auto job = std::make_unique<Job>();
    job->kind = Job::Kind::Transaction;
    job->id = registerCallback(context, std::move(done));
    job->transaction = std::move(transaction);
    enqueue(std::move(job));
}

void WriteGate::submitStatement(SqlStatement statement, QObject *context, Callback done)
{
    auto job = std::make_unique<Job>();
    job->id = registerCallback(context, std::move(done));
    job->task = [statement = std::move(statement)](SqliteConnection &connection) {
        WriteResult result;
        QString error;
        if (!connection.execute(statement, &error, &result.rowsAffected)) {
            result.ok = false;
            result.error = error;
            result.statementErrors.append(error);
        } else {
            result.lastInsertRowId = connection.lastInsertRowId();
        }
        return result;
    };
    enqueue(std::move(job));
}

void WriteGate::submitTask(Task task, QObject *context, Callback done)
{
    auto job = std::make_unique<Job>();
    job->id = registerCallback(context, std::move(done));
    job->task = std::move(task);
    enqueue(std::move(job));
}

void WriteGate::open(const QString &path, QObject *context, Callback done, OpenSteps steps)
{
    auto job = std::make_unique<Job>();
    job->id = registerCallback(context, std::move(done));
    job->task = [path, steps = std::move(steps)](SqliteConnection &connection) {
        WriteResult result;
        connection.close();
        if (steps.before) {
            result = steps.before();
            if (!result.ok)
                return result;
        }
        QString error;
        if (!connection.open(path, &error)) {
            result.ok = false;
            result.error = error;
            return result;
        }
        connection.setBusyTimeout(WRITE_BUSY_TIMEOUT_MS);
        if (steps.after) {
            result = steps.after(connection);
            if (!result.ok)
                connection.close();
        }
        return result;
    };
    enqueue(std::move(job));
}

void WriteGate::acquire(QObject *context, std::function<void()> granted)
{
    auto job = std::make_unique<Job>();
    job->kind = Job::Kind::Barrier;
    job->id = registerCallback(context, [granted = std::move(granted)](const WriteResult &) {
        if (granted)
            granted();
    });
    enqueue(std::move(job));
}

bool WriteGate::acquireBlocking(int timeoutMs)
{
    auto job = std::make_unique<Job>();
    job->kind = Job::Kind::Barrier;
    job->id = registerCallback(nullptr, {});
    const quint64 id = job->id;
    enqueue(std::move(job));
    std::unique_lock lock(m_mutex);
    if (m_granted.wait_for(lock, std::chrono::milliseconds(timeoutMs),
            [this, id] { return m_held && m_grantedBarrier >= id; }))
        return true;
    // Nobody waits any more: the worker must pass this barrier by, or the
    // gate would close behind a caller that has given up.
    m_cancelledBarrier = id;
    return false;
}

void WriteGate::runExclusive(std::function<WriteResult()> work, QObject *context, Callback done)
{
    auto job = std::make_unique<Job>();
    job->id = registerCallback(context, std::move(done));
    job->task = [work = std::move(work)](SqliteConnection &) { return work(); };
    {
        std::lock_guard lock(m_mutex);
        m_exclusive.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void WriteGate::release(const QString &reopenPath, QObject *context, Callback done)
{
    if (!reopenPath.isEmpty())
        open(reopenPath, context, std::move(done));
    {
        std::lock_guard lock(m_mutex);
        if (!reopenPath.isEmpty() && !m_queue.empty()) {
            // The reopen goes before everything that waited behind the barrier.
            std::unique_ptr<Job> reopen = std::move(m_queue.back());
            m_queue.pop_back();
            m_queue.push_front(std::move(reopen));
        }
        m_held = false;
    }
    m_wake.notify_all();
}

bool WriteGate::isHeld() const
{
    std::lock_guard lock(m_mutex);
    return m_held;
}

void WriteGate::deliver(quint64 id, const WriteResult &result)
{
    const Pending pending = m_pending.take(id);
    // The job is over before its owner hears of it, so a callback that asks
    // whether the gate is idle is told the truth.
    --m_outstanding;
    if (pending.done && (!pending.hasContext || pending.context))
        pending.done(result);
    if (m_outstanding == 0)
        Q_EMIT drained();
}

bool WriteGate::waitForIdle(int timeoutMs)
{
    if (isIdle())
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &WriteGate::drained, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    loop.exec();
    return isIdle();
}

void WriteGate::workerLoop()
{
    SqliteConnection connection;
    for (;;) {
        std::unique_ptr<Job> job;
        std::vector<std::unique_ptr<Job>> group;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] {
                return m_stopping || (!m_held && !m_queue.empty()) || (m_held && !m_exclusive.empty());
            });
            if (m_held && !m_exclusive.empty()) {
                job = std::move(m_exclusive.front());
                m_exclusive.pop_front();
            } else if (!m_held && !m_queue.empty()) {
                job = std::move(m_queue.front());
                m_queue.pop_front();
                // Transactions queued back to back share one commit; a batch
                // that asked for one commit stays whole past the limit.
                while (job->kind == Job::Kind::Transaction && !m_queue.empty()
                    && m_queue.front()->kind == Job::Kind::Transaction) {
                    const quint64 lastBatch = group.empty() ? job->batch : group.back()->batch;
                    const bool sameBatch = lastBatch != 0 && m_queue.front()->batch == lastBatch;
                    if (!sameBatch && int(group.size()) + 1 >= MAX_GROUP_SIZE)
                        break;
                    group.push_back(std::move(m_queue.front()));
                    m_queue.pop_front();
                }
            } else {
                break; // stopping with nothing left to run
            }
        }
        if (job->kind == Job::Kind::Transaction) {
            group.insert(group.begin(), std::move(job));
            std::vector<Transaction *> transactions;
            for (const auto &member : group)
                transactions.push_back(&member->transaction);
            const std::vector<WriteResult> results = runGroup(connection, transactions);
            for (std::size_t i = 0; i < group.size(); ++i) {
                const quint64 id = group[i]->id;
                const WriteResult result = results[i];
                QMetaObject::invokeMethod(
                    this, [this, id, result] { deliver(id, result); }, Qt::QueuedConnection);
            }
            continue;
        }
        WriteResult result;
        bool cancelled = false;
        if (job->kind == Job::Kind::Barrier) {
            std::lock_guard lock(m_mutex);
            cancelled = m_cancelledBarrier == job->id;
        }
        if (cancelled) {
            // given up by its caller: nothing to hold
        } else if (job->kind == Job::Kind::Barrier) {
            // Everything queued before the barrier has finished; the file
            // is free for the one who waits.
            connection.close();
            {
                std::lock_guard lock(m_mutex);
                m_held = true;
                m_grantedBarrier = job->id;
            }
            m_granted.notify_all();
        } else {
            result = job->task(connection);
        }
        const quint64 id = job->id;
        job.reset(); // parameter values go as soon as their statements have run
        QMetaObject::invokeMethod(
            this, [this, id, result] { deliver(id, result); }, Qt::QueuedConnection);
    }
    connection.close();
}

std::vector<WriteResult> WriteGate::runGroup(
    SqliteConnection &connection, const std::vector<Transaction *> &transactions)
{
    std::vector<WriteResult> results(transactions.size());
    auto clearAll = [&transactions] {
        for (Transaction *transaction : transactions) {
            for (SqlStatement &statement : transaction->statements)
                statement.clearParameters();
        }
    };
    if (transactions.size() == 1) {
        results[0] = runTransaction(connection, *transactions[0]);
        clearAll();
        return results;
    }
    // One commit for the group, each transaction inside a savepoint of its
    // own, so a failing one is undone alone and the others keep their work.
    // Whatever could not keep that promise (the engine ended the whole
    // transaction, or the commit failed) runs again one by one, which gives
    // exactly the outcome the transactions would have had on their own.
    QString error;
    if (connection.inTransaction())
        connection.execute(u"ROLLBACK"_s, &error); // never join what another job left open
    bool grouped = connection.execute(u"BEGIN"_s, &error);
    for (std::size_t i = 0; grouped && i < transactions.size(); ++i) {
        WriteResult &result = results[i];
        if (transactions[i]->isEmpty())
            continue;
        if (!connection.execute(u"SAVEPOINT qtx_group_member"_s, &error)) {
            grouped = false;
            break;
        }
        if (!runStatements(connection, *transactions[i], result)) {
            grouped = false;
            break;
        }
        if (!result.statementErrors.isEmpty()) {
            result.ok = false;
            result.error = result.statementErrors.last();
            grouped = connection.execute(u"ROLLBACK TO qtx_group_member"_s, &error)
                && connection.execute(u"RELEASE qtx_group_member"_s, &error);
        } else {
            result.lastInsertRowId = connection.lastInsertRowId();
            grouped = connection.execute(u"RELEASE qtx_group_member"_s, &error);
        }
    }
    if (grouped)
        grouped = connection.execute(u"COMMIT"_s, &error);
    if (!grouped) {
        if (connection.inTransaction())
            connection.execute(u"ROLLBACK"_s, &error);
        for (std::size_t i = 0; i < transactions.size(); ++i)
            results[i] = runTransaction(connection, *transactions[i]);
    }
    clearAll();
    return results;
}

bool WriteGate::runStatements(
    SqliteConnection &connection, const Transaction &transaction, WriteResult &result)
{
    QString error;
    for (const SqlStatement &statement : std::as_const(transaction.statements)) {
        qint64 changes = 0;
        if (connection.execute(statement, &error, &changes))
            result.rowsAffected += changes;
        else
            result.statementErrors.append(error);
        // The engine may end the transaction itself (disk full, a conflict
        // resolved by ROLLBACK): what follows would commit statement by
        // statement, outside the transaction it belongs to.
        if (!connection.inTransaction()) {
            if (result.statementErrors.isEmpty())
                result.statementErrors.append(u"the transaction ended before its last statement"_s);
            return false;
        }
    }
    return true;
}

WriteResult WriteGate::runTransaction(SqliteConnection &connection, Transaction &transaction)
{
    WriteResult result;
    if (transaction.isEmpty())
        return result;
    QString error;
    if (connection.inTransaction())
        connection.execute(u"ROLLBACK"_s, &error); // never join what another job left open
    if (!connection.execute(u"BEGIN"_s, &error)) {
        result.ok = false;
        result.error = error;
        result.statementErrors.append(error);
        return result;
    }
    runStatements(connection, transaction, result);
    if (!result.statementErrors.isEmpty()) {
        result.ok = false;
        result.error = result.statementErrors.last();
        if (connection.inTransaction())
            connection.execute(u"ROLLBACK"_s, &error);
        return result;
    }
    result.lastInsertRowId = connection.lastInsertRowId();
    if (!connection.execute(u"COMMIT"_s, &error)) {
        result.ok = false;
        result.commitFailed = true;
        result.error = error;
        if (connection.inTransaction())
            connection.execute(u"ROLLBACK"_s, &error);
    }
    return result;
}

} // namespace qtx

#include "moc_WriteGate.cpp"
