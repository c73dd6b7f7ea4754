/*
 * Scores a question at the trigger hook and queues its FINAL_SCORE, with getFormula resolving the
 * row's formula pointer to the final formula.
 */
#include "scoring/TriggerQuestionPasser.h"

using namespace Qt::StringLiterals;

namespace qtx {

TriggerQuestionPasser::TriggerQuestionPasser(Database &db, const Clock &clock)
    : ScoringPasser(db, clock)
{ }

std::optional<QString> TriggerQuestionPasser::getFormula(const SqlRow &row)
{
    const QString formula = finalFormulaOf(row.value(u"QUESTION_SCORE_FORMULA"_s));
    // An empty formula text is passed on as no formula.
    return formula.isEmpty() ? std::nullopt : std::optional<QString>(formula);
}

void TriggerQuestionPasser::performTriggerQuestionAction(const SqlRow &row)
{
    const QVariant seq = row.value(u"SEQ"_s);
    const std::optional<QString> score = scoreElement(seq.toString(), row);
    // Queued even without a score, so an earlier FINAL_SCORE does not remain.
    queue(SqlStatement(u"UPDATE nv_audit_sec_questions SET FINAL_SCORE = :final_score WHERE SEQ = :seq"_s,
        {u":final_score"_s, u":seq"_s}, {nullable(score), seq}));
}

} // namespace qtx
