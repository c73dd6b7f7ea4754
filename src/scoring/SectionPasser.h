#pragma once

#include "scoring/AggregatePasser.h"

namespace qtx {

// Scores the top-level sections not marked N/A, each after its descendants.
class SectionPasser : public AggregatePasser
{
public:
    SectionPasser(Database &db, const Clock &clock);

    [[nodiscard]] QString passName() const override { return QStringLiteral("SectionPasser"); }
    [[nodiscard]] QString applicableComponent() const override { return QStringLiteral("SECTION"); }

protected:
    void prePass(const QString &auditNo) override;
    void performSectionAction(const SqlRow &row) override;
};

} // namespace qtx
