/*
 * Grades the question groups of the section it is handed and queues the grade into GROUP_RESULT on
 * the group's questions. Groups without a grade rule are passed over.
 */
#include "scoring/GroupGradePasser.h"

using namespace Qt::StringLiterals;

namespace qtx {

GroupGradePasser::GroupGradePasser(Database &db, const Clock &clock)
    : ScoringPasser(db, clock)
{
    // Child sections, questions and trigger questions are not needed, since performGroupAction
    // works from the section row and finds its groups itself.
    m_traverseChildSections = false;
    m_traverseQuestion = false;
    m_traverseTriggerQuestions = false;
}

void GroupGradePasser::performGroupAction(const SqlRow &row)
{
    const QVariant sectionSeq = row.value(u"SEQ"_s);
    // The section SEQ goes in as the additional key because a group is identified by its section
    // together with its name.
    setAdditionalKey(sectionSeq.toString());
    for (const QString &group : groupsOfSection(sectionSeq)) {
        const QVariant rule = groupPointer(sectionSeq, group, u"GROUP_GRADE_RULE"_s);
        if (!hasValue(rule))
            continue;
        // A group no rule matches keeps the grade of an earlier grading.
        const std::optional<QString> grade = gradeElement(group, rule);
        if (!grade)
            continue;
        queue(SqlStatement(u"UPDATE nv_audit_sec_questions SET GROUP_RESULT = :grade "
                           "WHERE AUS_SEQ = :section_seq AND GROUP_NAME = :group_name"_s,
            {u":grade"_s, u":section_seq"_s, u":group_name"_s}, {*grade, sectionSeq, group}));
    }
}

} // namespace qtx
