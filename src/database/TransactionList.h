#pragma once

#include "database/Transaction.h"

#include <QList>
#include <QObject>

namespace qtx {

// The observable list of transactions that a writer fills and its
// DatabaseTransactionManager works off. Additions and replacements start a
// run of an idle manager; removals never do.
class TransactionList : public QObject
{
    Q_OBJECT

public:
    enum class Change { Added, Replaced, Removed };
    Q_ENUM(Change)

    explicit TransactionList(QObject *parent = nullptr);

    void append(const Transaction &transaction);
    // Replaces the whole content.
    void setItems(const QList<Transaction> &items);
    [[nodiscard]] Transaction takeFirst();
    void removeAt(qsizetype index);
    void clear();

    [[nodiscard]] qsizetype size() const { return m_items.size(); }
    [[nodiscard]] bool isEmpty() const { return m_items.isEmpty(); }
    [[nodiscard]] const Transaction &at(qsizetype index) const { return m_items.at(index); }
    [[nodiscard]] const QList<Transaction> &items() const { return m_items; }

Q_SIGNALS:
    void changed(qtx::TransactionList::Change change);

private:
    QList<Transaction> m_items;
};

} // namespace qtx
