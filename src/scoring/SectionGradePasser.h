#pragma once

#include "scoring/ScoringPasser.h"

namespace qtx {

// Grades the top-level sections not marked N/A, each after its descendants.
class SectionGradePasser : public ScoringPasser
{
public:
    SectionGradePasser(Database &db, const Clock &clock);

    [[nodiscard]] QString passName() const override { return QStringLiteral("SectionGradePasser"); }
    [[nodiscard]] QString applicableComponent() const override { return QStringLiteral("SECTION"); }

protected:
    void performSectionAction(const SqlRow &row) override;
};

} // namespace qtx
