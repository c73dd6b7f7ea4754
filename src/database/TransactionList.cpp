/*
 * Keeps the queued transactions and emits changed after each edit, so a directly connected slot
 * sees the new content.
 */
#include "database/TransactionList.h"

namespace qtx {

TransactionList::TransactionList(QObject *parent)
    : QObject(parent)
{ }

void TransactionList::append(const Transaction &transaction)
{
    m_items.append(transaction);
    Q_EMIT changed(Change::Added);
}

void TransactionList::setItems(const QList<Transaction> &items)
{
    m_items = items;
    Q_EMIT changed(Change::Replaced);
}

// The list must not be empty. The item is held locally while slots run.
Transaction TransactionList::takeFirst()
{
    Transaction first = m_items.takeFirst();
    Q_EMIT changed(Change::Removed);
    return first;
}

void TransactionList::removeAt(qsizetype index)
{
    m_items.removeAt(index);
    Q_EMIT changed(Change::Removed);
}

// Emits Removed even when the list was already empty.
void TransactionList::clear()
{
    m_items.clear();
    Q_EMIT changed(Change::Removed);
}

} // namespace qtx

#include "moc_TransactionList.cpp"
