#pragma once

#include <QString>

namespace qtx {

// Pieces of SQL text that several groups of the audit data catalogue share.
class AuditSqlFragments
{
public:
    AuditSqlFragments() = delete;

    // The locales of a customer's language type, as a subquery for IN.
    [[nodiscard]] static QString translationLocales(const QString &customerAlias);
    // The facility customer reached through nv_facility, as a required join.
    [[nodiscard]] static QString customerThroughFacility(const QString &auditAlias);
};

} // namespace qtx
