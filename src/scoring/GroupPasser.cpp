/*
 * Clears the group scores of an audit, then takes each section row it is handed, scores the groups
 * in it that have a formula, and queues the results onto the questions of the group.
 * scoreAggregate from the base class does the calculation.
 */
#include "scoring/GroupPasser.h"

using namespace Qt::StringLiterals;

namespace qtx {

GroupPasser::GroupPasser(Database &db, const Clock &clock)
    : AggregatePasser(db, clock)
{
    // The walk stops at the section rows: performGroupAction needs those and looks up the groups
    // from them.
    m_traverseChildSections = false;
    m_traverseQuestion = false;
    m_traverseTriggerQuestions = false;
}

void GroupPasser::prePass(const QString &auditNo)
{
    // Covers the whole audit, so groups later skipped for want of a formula end up NULL and not
    // with old scores.
    queue(SqlStatement(u"UPDATE nv_audit_sec_questions SET GROUP_SCORE = NULL, GROUP_MAX_SCORE = NULL, "
                       "GROUP_FINAL_SCORE = NULL, GROUP_DEDUCTION = NULL WHERE AUDIT_NO = :audit_no"_s,
        {u":audit_no"_s}, {auditNo}));
}

void GroupPasser::performGroupAction(const SqlRow &row)
{
    const QVariant sectionSeq = row.value(u"SEQ"_s);
    setAdditionalKey(sectionSeq.toString());
    for (const QString &group : groupsOfSection(sectionSeq)) {
        const QVariant pointer = groupPointer(sectionSeq, group, u"GROUP_SCORE_FORMULA"_s);
        if (!hasPointer(pointer))
            continue;
        // Returns the final score; the actual, maximum and deductible scores are read from members
        // below, before the next group is scored.
        const std::optional<QString> final = scoreAggregate(group, pointer);
        Transaction transaction;
        transaction.addStatement(
            u"UPDATE nv_audit_sec_questions SET GROUP_SCORE = :score, "
            "GROUP_MAX_SCORE = :max_score, GROUP_DEDUCTION = :deduction, "
            "MODIFY_DATE = :now WHERE AUS_SEQ = :section_seq AND GROUP_NAME = :group_name"_s,
            {u":score"_s, u":max_score"_s, u":deduction"_s, u":now"_s, u":section_seq"_s, u":group_name"_s},
            {nullable(m_actualScore), nullable(m_maxScore), nullable(m_deductableScore), now(), sectionSeq,
                group});
        // Shares a transaction with the update above, so the final score is stored together with
        // the scores it belongs to.
        transaction.addStatement(u"UPDATE nv_audit_sec_questions SET GROUP_FINAL_SCORE = :final_score "
                                 "WHERE AUS_SEQ = :section_seq AND GROUP_NAME = :group_name"_s,
            {u":final_score"_s, u":section_seq"_s, u":group_name"_s}, {nullable(final), sectionSeq, group});
        queue(transaction);
    }
}

} // namespace qtx
