#pragma once

#include "scoring/AggregatePasser.h"

namespace qtx {

// Scores the audit itself from its template's audit formula.
class AuditScorePasser : public AggregatePasser
{
public:
    AuditScorePasser(Database &db, const Clock &clock);

    [[nodiscard]] QString passName() const override { return QStringLiteral("AuditScorePasser"); }
    [[nodiscard]] QString applicableComponent() const override { return QStringLiteral("AUDIT"); }

protected:
    void prePass(const QString &auditNo) override;
    void pass(const QString &auditNo) override;
};

} // namespace qtx
