#pragma once

#include "database/Transaction.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace qtx {

class Database;

// What submitting a visit writes once every audit is scored and graded:
// every audit completed and "SUBMITTED", the visit's EPSF detail rows moved
// from "C" to "S", and one status-history row per audit. The next
// synchronisation uploads them.
class VisitSubmission
{
public:
    VisitSubmission() = delete;

    // AUDIT_TYPE, AUDIT_NO and COMPLETED_FLG of the visit's audits, by audit number.
    static const QString GET_AUDITS;
    static const QString UPDATE_SET_COMPLETED;
    static const QString UPDATE_EPSFS;
    static const QString INSERT_HISTORY;

    [[nodiscard]] static QList<QVariantMap> audits(Database &db, const QString &visitNumber);
    // The three statements, in the order they run.
    [[nodiscard]] static QList<SqlStatement> statements(
        const QString &visitNumber, const QString &userName, const QDateTime &now);
    // The submitting user as its columns take it: upper case, then cut to 30 characters.
    [[nodiscard]] static QString userValue(const QString &userName) { return userName.toUpper().left(30); }
    // "42 [ABC]": the audit number and, in brackets, its type.
    [[nodiscard]] static QString auditLabel(const QVariantMap &audit);
};

} // namespace qtx
