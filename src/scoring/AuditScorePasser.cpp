/*
 * Clears an audit's stored scores, then computes them again from its template's audit formula.
 * prePass queues the clearing, and pass queues one update with the final, maximum, deduction and
 * actual scores. An audit whose template has no formula gets no second update.
 */
#include "scoring/AuditScorePasser.h"

#include "database/Database.h"
#include "scoring/ScoreArithmetic.h"

using namespace Qt::StringLiterals;

namespace qtx {

AuditScorePasser::AuditScorePasser(Database &db, const Clock &clock)
    : AggregatePasser(db, clock)
{ }

void AuditScorePasser::prePass(const QString &auditNo)
{
    // Clearing first keeps scores of an earlier run from staying when pass returns early.
    queue(
        SqlStatement(u"UPDATE nv_audit_perform SET SCORE = NULL, FINAL_SCORE = NULL, MAX_AUDIT_SCORE = NULL, "
                     "AUDIT_DEDUCTION = NULL WHERE AUDIT_NO = :audit_no"_s,
            {u":audit_no"_s}, {auditNo}));
}

void AuditScorePasser::pass(const QString &auditNo)
{
    const auto rows
        = db().executeQuery(u"SELECT t.AUDIT_SCORE_FORMULA AS AUDIT_SCORE_FORMULA "
                            "FROM nv_audit_perform p JOIN nv_audit_templates t ON t.SEQ = p.AT_SEQ "
                            "WHERE p.AUDIT_NO = :audit_no"_s,
            {u":audit_no"_s}, {auditNo});
    if (rows.isEmpty())
        return;
    const QVariant pointer = rows.first().value(u"AUDIT_SCORE_FORMULA"_s);
    if (!hasPointer(pointer))
        return;
    // This call must come before the update is built, because it fills the three score members
    // bound there.
    const std::optional<QString> final = scoreAggregate(auditNo, pointer);

    // The audit's final score is a whole number; a text that is no number is
    // stored as the template data asks for it, "NaN".
    QString finalText = u"0"_s;
    // No final formula gives "0"; a result of "87.6" is stored as 88, and "abc" as "NaN".
    if (final) {
        const auto number = ScoreArithmetic::readNumber(*final);
        finalText = number ? ScoreArithmetic::numberText(ScoreArithmetic::roundToInteger(*number)) : u"NaN"_s;
    }
    queue(SqlStatement(u"UPDATE nv_audit_perform SET FINAL_SCORE = :final_score, MODIFY_DATE = :now, "
                       "MAX_AUDIT_SCORE = :max_score, AUDIT_DEDUCTION = :deduction, SCORE = :score "
                       "WHERE AUDIT_NO = :audit_no"_s,
        {u":final_score"_s, u":now"_s, u":max_score"_s, u":deduction"_s, u":score"_s, u":audit_no"_s},
        {finalText, now(), nullable(m_maxScore), nullable(m_deductableScore), nullable(m_actualScore),
            auditNo}));
}

} // namespace qtx
