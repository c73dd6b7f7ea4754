/*
 * Queues one SEC_RESULT update for each visited section whose row carries a grade rule; a section
 * without a rule gets no update, so its stored result stays as it was.
 */
#include "scoring/SectionGradePasser.h"

using namespace Qt::StringLiterals;

namespace qtx {

SectionGradePasser::SectionGradePasser(Database &db, const Clock &clock)
    : ScoringPasser(db, clock)
{
    m_traverseQuestion = false;
    m_traverseTriggerQuestions = false;
}

void SectionGradePasser::performSectionAction(const SqlRow &row)
{
    const QVariant rule = row.value(u"SECTION_GRADE_RULE"_s);
    if (!hasValue(rule))
        return;
    const QVariant seq = row.value(u"SEQ"_s);
    queue(SqlStatement(u"UPDATE nv_audit_sections SET SEC_RESULT = :grade WHERE SEQ = :seq"_s,
        {u":grade"_s, u":seq"_s}, {nullable(gradeElement(seq.toString(), rule)), seq}));
}

} // namespace qtx
