/*
 * Resets the score columns of an audit's sections and then queues new scores for the visited
 * sections that have a formula pointer. The reset is queued in prePass, so it stands ahead of the
 * section updates in the commit order.
 */
#include "scoring/SectionPasser.h"

using namespace Qt::StringLiterals;

namespace qtx {

SectionPasser::SectionPasser(Database &db, const Clock &clock)
    : AggregatePasser(db, clock)
{
    m_traverseQuestion = false;
    m_traverseTriggerQuestions = false;
}

void SectionPasser::prePass(const QString &auditNo)
{
    // The condition names only the audit, so sections that are N/A, nested or without a formula
    // are cleared too.
    queue(SqlStatement(u"UPDATE nv_audit_sections SET SCORE = NULL, MAX_SECTION_SCORE = NULL, "
                       "SEC_FINAL_SCORE = NULL, SEC_DEDUCTION = NULL WHERE AUDIT_NO = :audit_no"_s,
        {u":audit_no"_s}, {auditNo}));
}

void SectionPasser::performSectionAction(const SqlRow &row)
{
    const QVariant pointer = row.value(u"SECTION_SCORE_FORMULA"_s);
    if (!hasPointer(pointer))
        return;
    const QVariant seq = row.value(u"SEQ"_s);
    // The final score is returned, while the other three are read from members below, so this call
    // comes first.
    const std::optional<QString> final = scoreAggregate(seq.toString(), pointer);
    Transaction transaction;
    transaction.addStatement(
        u"UPDATE nv_audit_sections SET MAX_SECTION_SCORE = :max_score, "
        "SEC_DEDUCTION = :deduction, SCORE = :score, MODIFY_DATE = :now WHERE SEQ = :seq"_s,
        {u":max_score"_s, u":deduction"_s, u":score"_s, u":now"_s, u":seq"_s},
        {nullable(m_maxScore), nullable(m_deductableScore), nullable(m_actualScore), now(), seq});
    transaction.addStatement(
        u"UPDATE nv_audit_sections SET SEC_FINAL_SCORE = :final_score WHERE SEQ = :seq"_s,
        {u":final_score"_s, u":seq"_s}, {nullable(final), seq});
    queue(transaction);
}

} // namespace qtx
