/*
 * Collects transactions in one list that the manager works off, and tells callers when it has
 * drained. The manager's PROCESSING_COMPLETE event leads to drained(), which runs the afterDrain()
 * actions first and the single completion action last. An action runs once and is then forgotten.
 */
#include "review/QuestionWriteQueue.h"

#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "database/TransactionList.h"
#include "platform/events/EventTarget.h"

namespace qtx {

QuestionWriteQueue::QuestionWriteQueue(Database &db, QObject *parent)
    : QObject(parent)
    , m_list(new TransactionList(this))
    , m_manager(new DatabaseTransactionManager(&db, true, this))
{
    m_manager->setControl(m_list);
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_manager,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](DatabaseTransactionManagerEvent &event) {
            drained(event.errorEncountered(), event.errorMessage());
        });
}

QuestionWriteQueue::~QuestionWriteQueue() = default;

void QuestionWriteQueue::add(const Transaction &transaction)
{
    m_list->append(transaction);
}

void QuestionWriteQueue::add(const QList<Transaction> &transactions)
{
    if (transactions.isEmpty())
        return;
    // In one change, so the queue hands them to the gate in full groups that
    // share their commits instead of one commit each.
    m_list->setItems(m_list->items() + transactions);
}

bool QuestionWriteQueue::setCompletionAction(Action action)
{
    // A refused action is dropped, not kept for later, so the caller has to look at the result.
    if (m_completion)
        return false;
    m_completion = std::move(action);
    return true;
}

void QuestionWriteQueue::afterDrain(Action action)
{
    // With nothing running or queued, no drain is coming that would run the action.
    if (!isProcessing() && m_list->isEmpty()) {
        action(false, {});
        return;
    }
    m_waiting.append(std::move(action));
}

bool QuestionWriteQueue::isProcessing() const
{
    return m_manager->isProcessing();
}

void QuestionWriteQueue::drained(bool failed, const QString &message)
{
    // Both are taken first: what they run may queue the next writes.
    const QList<Action> waiting = std::exchange(m_waiting, {});
    // Emptying the slot before the waiting actions run lets one of them register the next
    // completion action, which then stays for the following drain.
    const Action completion = std::exchange(m_completion, {});
    for (const Action &action : waiting)
        action(failed, message);
    if (completion)
        completion(failed, message);
}

} // namespace qtx

#include "moc_QuestionWriteQueue.cpp"
