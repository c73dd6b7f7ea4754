#pragma once

#include <QPointer>
#include <QString>

namespace qtx {

class Database;
class Transaction;
class TransactionList;

// Repeats a repeatable section: one transaction that creates the next copy
// of the section with fresh questions from the template, and copies of every
// section nested below it, depth first. Every read runs when the repeat is
// asked for; the writes run when the caller's write queue reaches the
// transaction.
class SectionRepeatUtil
{
public:
    SectionRepeatUtil(Database &db, const QString &userName);

    // The list the caller's write queue observes; without one the
    // transaction is built and dropped.
    QPointer<TransactionList> transactionFeeder;

    // Queues the copy of `sectionSeq` and returns the key the copy will have.
    // The key names a section only once the queue has run the copy without
    // error; callers take it as their current section then, not before.
    QString repeatSection(const QString &sectionSeq, const QString &auditNumber);
    // The transaction alone, for callers that queue it themselves.
    [[nodiscard]] Transaction repeatTransaction(
        const QString &sectionSeq, const QString &auditNumber, QString *newSectionSeq = nullptr);

    // True when the section's template section has child templates.
    [[nodiscard]] bool nestedSectionsExist(const QString &sectionSeq) const;

    // The next copy number of the section's template section in the audit:
    // one more than the highest copy present (2 when none is found).
    [[nodiscard]] int copyNumberOf(const QString &sectionSeq) const;

    static constexpr int MAX_NESTING = 64;

private:
    void copySection(
        Transaction &transaction, const QString &sectionSeq, const QVariant &parentSeq, int depth);

    Database &m_db;
    QString m_user;
    QString m_auditNumber;
};

} // namespace qtx
