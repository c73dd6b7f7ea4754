#pragma once

#include "scoring/ScoringPasser.h"

namespace qtx {

// The template's supplementary grades: a formula whose text result is the grade.
class AdditionalAuditGradePasser : public ScoringPasser
{
public:
    AdditionalAuditGradePasser(Database &db, const Clock &clock);

    [[nodiscard]] QString passName() const override { return QStringLiteral("AdditionalAuditGradePasser"); }
    [[nodiscard]] QString applicableComponent() const override { return QStringLiteral("AUDIT"); }

protected:
    void pass(const QString &auditNo) override;

private:
    [[nodiscard]] QString supplementaryGrade(const QString &auditNo, const QString &formula);
};

} // namespace qtx
