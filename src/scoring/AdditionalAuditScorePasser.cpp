/*
 * Evaluates the supplementary score formulas that apply to an audit and queues each result,
 * rounded to a whole number, as its FINAL_SCORE. Every formula writes the same column, so their
 * order matters.
 */
#include "scoring/AdditionalAuditScorePasser.h"

#include "database/Database.h"
#include "scoring/ScoreArithmetic.h"

using namespace Qt::StringLiterals;

namespace qtx {

AdditionalAuditScorePasser::AdditionalAuditScorePasser(Database &db, const Clock &clock)
    : ScoringPasser(db, clock)
{ }

void AdditionalAuditScorePasser::pass(const QString &auditNo)
{
    for (const QVariant &formulaSeq : supplementaryPointers(auditNo, u"SCORE_FORMULA_SEQ"_s)) {
        const auto row = formulaRow(formulaSeq);
        // A missing formula row leaves the score untouched; only a formula that was found can set
        // it to 0.
        if (!row)
            continue;
        // Tags that find nothing make the score 0, and so does any result that is no number.
        const auto substituted = processSQL(auditNo, row->text(u"FINALSCORE_FORMULA"_s));
        const QString score = substituted
            ? storedResult(auditNo, processCustomFunctions(auditNo, *substituted)).value_or(u"0"_s)
            : u"0"_s;
        // A stored result that reads as no number, such as "abc", becomes 0 before rounding.
        const double rounded
            = ScoreArithmetic::roundToInteger(ScoreArithmetic::readNumber(score).value_or(0));
        queue(SqlStatement(u"UPDATE nv_audit_perform SET FINAL_SCORE = :final_score, MODIFY_DATE = :now "
                           "WHERE AUDIT_NO = :audit_no"_s,
            {u":final_score"_s, u":now"_s, u":audit_no"_s},
            {ScoreArithmetic::numberText(rounded), now(), auditNo}));
    }
}

} // namespace qtx
