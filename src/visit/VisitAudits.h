#pragma once

#include "database/Transaction.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace qtx {

class Clock;
class Database;

// The audits of one visit as the perform-visit screen works them: the
// transactions that make every audit ready to perform, and the rows its
// Audits tab lists.
class VisitAudits
{
public:
    VisitAudits(Database &db, const Clock &clock, const QString &userName);

    // One transaction per audit of the visit, in the order the audits are
    // read: the instantiation from its template when the audit has no client
    // data yet, else the recomputation of its completion flag. All of them are
    // built (and every completion read done) before any runs. A recomputation
    // whose read failed is left out, so no flag is written from it.
    [[nodiscard]] QList<Transaction> preparingTransactions(const QString &visitNumber) const;

    // Every audit of the visit whose perform row names an existing template,
    // with its perform, template and visit columns.
    [[nodiscard]] QList<QVariantMap> auditRows(const QString &visitNumber) const;

    // Report and the non-conformity form are offered for a completed audit or
    // one whose template allows them before completion.
    [[nodiscard]] static bool reportAvailable(const QVariantMap &auditRow);

private:
    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
};

} // namespace qtx
