#pragma once

#include "scoring/ScoringPasser.h"

namespace qtx {

// Grades the audit with the template's grade rule set.
class AuditGradePasser : public ScoringPasser
{
public:
    AuditGradePasser(Database &db, const Clock &clock);

    [[nodiscard]] QString passName() const override { return QStringLiteral("AuditGradePasser"); }
    [[nodiscard]] QString applicableComponent() const override { return QStringLiteral("AUDIT"); }

protected:
    void pass(const QString &auditNo) override;
};

} // namespace qtx
