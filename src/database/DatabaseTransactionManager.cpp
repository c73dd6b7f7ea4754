#include "database/DatabaseTransactionManager.h"

#include "database/Database.h"
#include "database/WriteGate.h"
#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.v2.enhancements.dbUtils.DatabaseTransactionManager"_s);
    return logger;
}
} // namespace

DatabaseTransactionManager::DatabaseTransactionManager(Database *database, bool supErrors, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_ownList(new TransactionList(this))
    , m_supErrors(supErrors)
{
    setControl(m_ownList);
}

DatabaseTransactionManager::~DatabaseTransactionManager()
{
    // A writer that goes away right after saving must not lose the save: what
    // still waits in its list goes to the gate, which keeps the order.
    if (!m_database || !m_control)
        return;
    while (!m_control->isEmpty()) {
        m_database->writeGate()->submit(m_control->takeFirst(), m_database, [](const WriteResult &result) {
            for (const QString &error : result.statementErrors)
                log().error(u"SQL Error found, {0}"_s, error);
            if (result.commitFailed)
                log().error(u"Commit failed, {0}"_s, result.error);
        });
    }
}

void DatabaseTransactionManager::setControl(TransactionList *list)
{
    if (list == m_control)
        return;
    if (m_control)
        disconnect(m_control, &TransactionList::changed, this, &DatabaseTransactionManager::onListChanged);
    m_control = list ? list : m_ownList;
    connect(m_control, &TransactionList::changed, this, &DatabaseTransactionManager::onListChanged);
    if (!m_control->isEmpty())
        onListChanged(TransactionList::Change::Replaced);
}

void DatabaseTransactionManager::setCommitTogether(bool together)
{
    m_commitTogether = together;
}

void DatabaseTransactionManager::addTransaction(const Transaction &transaction)
{
    m_control->append(transaction);
}

void DatabaseTransactionManager::onListChanged(TransactionList::Change change)
{
    if (change == TransactionList::Change::Removed || m_control->isEmpty())
        return;
    // A transaction added during a run joins it, handed to the gate at once
    // while there is room, so the worker writes while the owner still builds.
    if (m_isProcessing)
        runNext();
    else
        process();
}

void DatabaseTransactionManager::process()
{
    if (m_isProcessing)
        return;
    m_runError = false;
    m_commitFailed = false;
    m_runMessages.clear();
    setProcessing(true);
    runNext();
}

void DatabaseTransactionManager::setProcessing(bool processing)
{
    if (m_isProcessing == processing)
        return;
    m_isProcessing = processing;
    Q_EMIT isProcessingChange(processing);
}

void DatabaseTransactionManager::runNext()
{
    // Up to PIPELINE_DEPTH transactions in the gate at a time: the worker
    // goes from one to the next without waiting for the UI thread. Refilling
    // one by one as each completes would feed the worker single transactions,
    // each its own commit; refilling a group's room at once keeps groups full.
    if (m_inFlight > REFILL_BELOW && !m_commitTogether)
        return;
    std::vector<Transaction> batch;
    while ((m_commitTogether || m_inFlight + qsizetype(batch.size()) < PIPELINE_DEPTH) && m_control
        && !m_control->isEmpty()) {
        Transaction transaction = m_control->takeFirst();
        if (!m_database) {
            const QString message = u"The database is not available"_s;
            log().error(u"SQL Error found, {0}"_s, message);
            m_runError = true;
            m_runMessages.append(message);
            // Answer later all the same, as the gate would.
            ++m_inFlight;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    --m_inFlight;
                    runNext();
                },
                Qt::QueuedConnection);
            continue;
        }
        batch.push_back(std::move(transaction));
    }
    if (!batch.empty()) {
        m_inFlight += int(batch.size());
        m_database->writeGate()->submitAll(std::move(batch), this,
            [this](const WriteResult &result) { onTransactionDone(result); },
            {.oneCommit = m_commitTogether});
    }
    if (m_inFlight == 0)
        finishRun();
}

void DatabaseTransactionManager::onTransactionDone(const WriteResult &result)
{
    --m_inFlight;
    if (!result.ok) {
        for (const QString &error : result.statementErrors)
            log().error(u"SQL Error found, {0}"_s, error);
        if (result.commitFailed) {
            log().error(u"Commit failed, {0}"_s, result.error);
            m_commitFailed = true;
        }
        m_runError = true;
        m_runMessages.append(result.error);
        if (!m_supErrors)
            log().error(u"Error processing sql statements: {0}"_s, result.error);
    }
    runNext();
}

void DatabaseTransactionManager::finishRun()
{
    setProcessing(false);
    QString message;
    if (m_commitFailed)
        message = QString(COMMIT_FAILED_MESSAGE);
    else if (m_runError)
        message = m_runMessages.join(u'\n');
    DatabaseTransactionManagerEvent event(m_runError, message);
    EventTarget::dispatchEvent(this, event);
}

} // namespace qtx

#include "moc_DatabaseTransactionManager.cpp"
