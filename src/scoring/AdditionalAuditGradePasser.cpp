/*
 * Evaluates the supplementary grade formulas that apply to an audit and queues each text result as
 * its AUDIT_RESULT. pass looks up each formula row, and supplementaryGrade substitutes its tags
 * and functions before evaluating it. All updates go to the same column of the same audit, so a
 * later one replaces an earlier one when they run in order.
 */
#include "scoring/AdditionalAuditGradePasser.h"

#include "database/Database.h"
#include "platform/log/Logger.h"
#include "scoring/ScoreArithmetic.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.scoring.grading.AdditionalAuditGradePasser"_s);
    return logger;
}
} // namespace

AdditionalAuditGradePasser::AdditionalAuditGradePasser(Database &db, const Clock &clock)
    : ScoringPasser(db, clock)
{ }

void AdditionalAuditGradePasser::pass(const QString &auditNo)
{
    for (const QVariant &formulaSeq : supplementaryPointers(auditNo, u"GRADE_RULE_SEQ"_s)) {
        // A pointer whose formula row is missing still queues an update, with an empty grade.
        const auto row = formulaRow(formulaSeq);
        QString grade = row ? supplementaryGrade(auditNo, row->text(u"FINALSCORE_FORMULA"_s)) : QString();
        // No grade is the empty text, never NULL, which readers take for "not graded".
        if (grade.isNull())
            grade = u""_s;
        queue(SqlStatement(u"UPDATE nv_audit_perform SET AUDIT_RESULT = :grade, MODIFY_DATE = :now "
                           "WHERE AUDIT_NO = :audit_no"_s,
            {u":grade"_s, u":now"_s, u":audit_no"_s}, {grade, now(), auditNo}));
    }
}

QString AdditionalAuditGradePasser::supplementaryGrade(const QString &auditNo, const QString &formula)
{
    // Substitution that yields nothing gives the grade "0", unlike a numeric result, which gives
    // no grade.
    const std::optional<QString> substituted = processSQL(auditNo, formula);
    if (!substituted)
        return u"0"_s;
    const ScoreArithmetic::Result result
        = ScoreArithmetic::evaluate(processCustomFunctions(auditNo, *substituted));
    if (!result.isText())
        return {};
    // A grade is a text the formula means; the tree text of failed arithmetic is none.
    if (!result.textByDesign) {
        log().warn(
            u"Supplementary grade formula of audit {0} gave no text but failed arithmetic ({1}); no grade"_s,
            auditNo, result.text());
        return {};
    }
    return result.text().trimmed();
}

} // namespace qtx
