#pragma once

#include "database/DatabaseTransactionManagerEvent.h"
#include "database/Transaction.h"
#include "database/TransactionList.h"
#include "database/WriteGate.h"

#include <QLatin1StringView>
#include <QObject>
#include <QPointer>

namespace qtx {

class Database;
struct WriteResult;

// Works off the transactions added to the list it observes, one after
// another, each through the database's write gate (begin, statements, commit;
// rollback when a statement fails), and dispatches "processingDone" on itself
// through EventTarget once the list is empty. Lives on the UI thread; every writer owns one.
class DatabaseTransactionManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY isProcessingChange)

public:
    static constexpr QLatin1StringView COMMIT_FAILED_MESSAGE{"An Error has occurred, please try again"};
    // Two shared commits' worth in the gate: one runs while the next waits
    // whole, so a run of small transactions commits in full groups, and
    // another writer's transaction waits behind at most two of our commits.
    static constexpr int PIPELINE_DEPTH = 2 * WriteGate::MAX_GROUP_SIZE;
    // More are handed over only once a whole group's room is free.
    static constexpr int REFILL_BELOW = WriteGate::MAX_GROUP_SIZE;

    // Without a database every transaction ends in an error.
    explicit DatabaseTransactionManager(Database *database, bool supErrors = true, QObject *parent = nullptr);
    ~DatabaseTransactionManager() override;

    // The observed list. Until another one is bound the manager observes a
    // list of its own, so a writer may simply call addTransaction.
    [[nodiscard]] TransactionList *control() const { return m_control; }
    void setControl(TransactionList *list);

    // Whatever the list holds when it is handed to the gate goes as one batch
    // sharing one commit, whatever its size: for a writer that hands over all
    // of a step's transactions at once and waits for them before the next.
    void setCommitTogether(bool together);

    // Appends to the observed list (and so starts a run when idle).
    void addTransaction(const Transaction &transaction);

    // Starts a run when idle; does nothing while one is in flight.
    void process();

    [[nodiscard]] bool isProcessing() const { return m_isProcessing; }
    [[nodiscard]] bool supErrors() const { return m_supErrors; }
    [[nodiscard]] Database *database() const { return m_database; }

Q_SIGNALS:
    void isProcessingChange(bool isProcessing);

private:
    void onListChanged(TransactionList::Change change);
    void setProcessing(bool processing);
    void runNext();
    void onTransactionDone(const WriteResult &result);
    void finishRun();

    QPointer<Database> m_database;
    TransactionList *m_ownList = nullptr;
    QPointer<TransactionList> m_control;
    bool m_supErrors = true;
    bool m_isProcessing = false;
    int m_inFlight = 0;
    bool m_commitTogether = false;
    bool m_runError = false;
    bool m_commitFailed = false;
    QStringList m_runMessages;
};

} // namespace qtx
