#pragma once

#include "scoring/AggregatePasser.h"

namespace qtx {

// Scores each question group of the top-level sections not marked N/A; every
// question of a group carries the group's results.
class GroupPasser : public AggregatePasser
{
public:
    GroupPasser(Database &db, const Clock &clock);

    [[nodiscard]] QString passName() const override { return QStringLiteral("GroupPasser"); }
    [[nodiscard]] QString applicableComponent() const override { return QStringLiteral("GROUP"); }

protected:
    void prePass(const QString &auditNo) override;
    void performGroupAction(const SqlRow &row) override;
};

} // namespace qtx
