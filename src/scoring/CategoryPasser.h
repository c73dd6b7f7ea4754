#pragma once

#include "scoring/AggregatePasser.h"

namespace qtx {

// Scores each category of sections; every section of a category carries its results.
class CategoryPasser : public AggregatePasser
{
public:
    CategoryPasser(Database &db, const Clock &clock);

    [[nodiscard]] QString passName() const override { return QStringLiteral("CategoryPasser"); }
    [[nodiscard]] QString applicableComponent() const override { return QStringLiteral("CATEGORY"); }

protected:
    void prePass(const QString &auditNo) override;
    void performCategoryAction() override;
};

} // namespace qtx
