#pragma once

#include "database/Transaction.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace qtx {

class Database;
class DatabaseTransactionManager;
class TransactionList;

// The inline-edit question screen's one write queue: its own transaction
// list worked off in order, and the single completion action that follows
// the queue's next "processingDone" (a move, a pop, a refresh). A completion
// action is taken only while none waits, as the screen's commands expect; a
// write that must report its own outcome whoever holds that slot (the
// save's confirmation, a trigger fetch, a jump) waits with afterDrain.
class QuestionWriteQueue : public QObject
{
    Q_OBJECT

public:
    // Told whether the run that ended failed, and the queue's message.
    using Action = std::function<void(bool failed, const QString &message)>;

    explicit QuestionWriteQueue(Database &db, QObject *parent = nullptr);
    ~QuestionWriteQueue() override;

    // The list writers that take a list (a section repeat) append to.
    [[nodiscard]] TransactionList *list() const { return m_list; }
    void add(const Transaction &transaction);
    void add(const QList<Transaction> &transactions);

    [[nodiscard]] bool hasCompletionAction() const { return bool(m_completion); }
    // Registers the action unless one waits already; whether it did.
    bool setCompletionAction(Action action);
    // Runs the action at the next drain (at once, told no failure, while idle
    // with nothing queued), whatever holds the completion slot.
    void afterDrain(Action action);

    [[nodiscard]] bool isProcessing() const;

private:
    void drained(bool failed, const QString &message);

    TransactionList *m_list = nullptr;
    DatabaseTransactionManager *m_manager = nullptr;
    Action m_completion;
    QList<Action> m_waiting;
};

} // namespace qtx
