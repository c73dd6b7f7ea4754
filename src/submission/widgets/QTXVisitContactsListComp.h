#pragma once

#include "platform/ui/CommitScheduler.h"
#include "submission/widgets/VisitTabBody.h"

#include <QVariant>

namespace qtx {

class Database;
class QTXVerticalList;

// The perform-visit screen's Contacts tab: the contacts of the visited
// facility's customer under every one of its programme links, one row each.
// Every visit number given, the one it holds too, reads them again at the
// next commit, however many came before it.
class QTXVisitContactsListComp : public VisitTabBody
{
    Q_OBJECT

public:
    explicit QTXVisitContactsListComp(Database &db, QWidget *parent = nullptr);

    void setVisitNumber(const QString &visitNumber) override;
    // The link a new contact is filed under: that of the first contact read,
    // else the customer's first link; empty when the customer has none.
    [[nodiscard]] QString customerXref() const override { return m_customerXref.toString(); }
    [[nodiscard]] const QVariant &customerSequence() const { return m_customerSequence; }
    // The list shows nothing to save.
    bool save() override { return false; }

    [[nodiscard]] QTXVerticalList *list() const { return m_list; }
    [[nodiscard]] int queries() const { return m_queries; }

private:
    void query();

    Database &m_db;
    QString m_visit;
    QVariant m_customerXref;
    QVariant m_customerSequence;
    QTXVerticalList *m_list = nullptr;
    int m_queries = 0;
    CommitScheduler m_commit;
};

} // namespace qtx
