#pragma once

#include "scoring/ScoringPasser.h"

namespace qtx {

// Grades each question group of the top-level sections not marked N/A.
class GroupGradePasser : public ScoringPasser
{
public:
    GroupGradePasser(Database &db, const Clock &clock);

    [[nodiscard]] QString passName() const override { return QStringLiteral("GroupGradePasser"); }
    [[nodiscard]] QString applicableComponent() const override { return QStringLiteral("GROUP"); }

protected:
    void performGroupAction(const SqlRow &row) override;
};

} // namespace qtx
