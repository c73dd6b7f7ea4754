#pragma once

#include "scoring/ScoringPasser.h"

namespace qtx {

// The template's supplementary score formulas, which override the audit's final score.
class AdditionalAuditScorePasser : public ScoringPasser
{
public:
    AdditionalAuditScorePasser(Database &db, const Clock &clock);

    [[nodiscard]] QString passName() const override { return QStringLiteral("AdditionalAuditScorePasser"); }
    [[nodiscard]] QString applicableComponent() const override { return QStringLiteral("AUDIT"); }

protected:
    void pass(const QString &auditNo) override;
};

} // namespace qtx
