#pragma once

#include "scoring/ScoringPasser.h"

namespace qtx {

// Computes the final score of every triggering question of the walked
// sections, after the questions its answer triggered.
class TriggerQuestionPasser : public ScoringPasser
{
public:
    TriggerQuestionPasser(Database &db, const Clock &clock);

    [[nodiscard]] QString passName() const override { return QStringLiteral("TriggerQuestionPasser"); }
    [[nodiscard]] QString applicableComponent() const override { return QStringLiteral("QUESTION"); }

protected:
    void performTriggerQuestionAction(const SqlRow &row) override;
    [[nodiscard]] std::optional<QString> getFormula(const SqlRow &row) override;
};

} // namespace qtx
