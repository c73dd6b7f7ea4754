/*
 * Declares the grading pass that works on whole categories, overriding the category hook of
 * ScoringPasser and naming CATEGORY as the component it applies to.
 */
#pragma once

#include "scoring/ScoringPasser.h"

namespace qtx {

// Grades each category of sections.
class CategoryGradePasser : public ScoringPasser
{
public:
    CategoryGradePasser(Database &db, const Clock &clock);

    [[nodiscard]] QString passName() const override { return QStringLiteral("CategoryGradePasser"); }
    [[nodiscard]] QString applicableComponent() const override { return QStringLiteral("CATEGORY"); }

protected:
    void performCategoryAction() override;
};

} // namespace qtx
