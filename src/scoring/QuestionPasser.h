#pragma once

#include "scoring/ScoringPasser.h"

namespace qtx {

// Resets the question results, sets every question's raw score, maximum score
// and repeat count, and computes the final score of every question whose
// template question triggers nothing.
class QuestionPasser : public ScoringPasser
{
public:
    QuestionPasser(Database &db, const Clock &clock);

    [[nodiscard]] QString passName() const override { return QStringLiteral("QuestionPasser"); }
    [[nodiscard]] QString applicableComponent() const override { return QStringLiteral("QUESTION"); }

protected:
    void prePass(const QString &auditNo) override;
    void pass(const QString &auditNo) override;

private:
    void queueRepeatCounts(Transaction &transaction, const QString &auditNo);
    void scoreFormulaGroup(const QVariant &formulaSeq, const QString &auditNo);
    void queueSingleTagScores(const QVariant &formulaSeq, const QString &tagText, const QString &auditNo);
};

} // namespace qtx
