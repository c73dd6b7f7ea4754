/*
 * Walks an audit depth first, running one query per level and handing the rows to virtual hooks.
 * Child sections are handled before their parent, and a section's questions after its own hooks.
 * Two sets hold the sections and the questions on the current descent, so links that form a ring
 * end instead of recursing for ever. A subclass switches levels off through the flags or by
 * leaving a select list empty.
 */
#include "scoring/AuditPasser.h"

#include "database/Database.h"
#include "platform/log/Logger.h"
#include "scoring/ScoringLimits.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.traversal.AuditPasser"_s);
    return logger;
}
const QString PARAMETER = u":parameter"_s;
} // namespace

// Sections linked as a child of another are left out here, since the walk reaches them through
// their parent.
const QString AuditPasser::TOP_SECTIONS_WHERE
    = u"FROM nv_audit_sections s JOIN nv_at_sections ats ON ats.SEQ = s.ATS_SEQ "
      "WHERE s.AUDIT_NO = :parameter "
      "AND NOT EXISTS (SELECT 1 FROM nv_at_sec_xref sx WHERE sx.CHILD_ATS_SEQ = s.ATS_SEQ) "
      "ORDER BY ats.DSP_SEQ_NBR"_s;

// Questions that an answer can trigger are left out, as they are reached through the question that
// triggers them.
const QString AuditPasser::SECTION_QUESTIONS_WHERE
    = u"FROM nv_audit_sec_questions q JOIN nv_at_sec_questions atsq ON atsq.SEQ = q.ATSQ_SEQ "
      "JOIN nv_questions qm ON qm.SEQ = q.QUES_SEQ "
      "WHERE q.AUS_SEQ = :parameter "
      "AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref lx WHERE lx.LINKED_ATSQ_SEQ = q.ATSQ_SEQ) "
      "ORDER BY atsq.DSP_SEQ_NBR"_s;

// Parent and child are linked between template sections, so the query goes from the audit's
// section to the template link and back to the section of the same audit.
const QString AuditPasser::CHILD_SECTIONS_WHERE
    = u"FROM nv_audit_sections p JOIN nv_at_sec_xref px ON px.PARENT_ATS_SEQ = p.ATS_SEQ "
      "JOIN nv_audit_sections s ON s.ATS_SEQ = px.CHILD_ATS_SEQ AND s.AUDIT_NO = p.AUDIT_NO "
      "JOIN nv_at_sections ats ON ats.SEQ = s.ATS_SEQ "
      "WHERE p.SEQ = :parameter"_s;

// Matching QA_SEQ as well as the question keeps only the links of the answer chosen in this audit.
const QString AuditPasser::TRIGGER_QUESTIONS_WHERE
    = u"FROM nv_audit_sec_questions tq "
      "JOIN nv_atsqd_atsq_xref tl ON tl.ATSQ_SEQ = tq.ATSQ_SEQ AND tl.QA_SEQ = tq.QA_SEQ "
      "JOIN nv_audit_sec_questions q ON q.ATSQ_SEQ = tl.LINKED_ATSQ_SEQ AND q.AUDIT_NO = tq.AUDIT_NO "
      "JOIN nv_at_sec_questions atsq ON atsq.SEQ = q.ATSQ_SEQ "
      "WHERE tq.SEQ = :parameter"_s;

AuditPasser::AuditPasser(Database &db)
    : m_db(db)
{ }

AuditPasser::~AuditPasser() = default;

bool AuditPasser::isAboveZero(const SqlRow &row, const QString &column)
{
    // NULL, empty text and text that is no number all count as not above zero.
    const QVariant held = row.value(column);
    if (held.isNull() || held.toString().isEmpty())
        return false;
    bool ok = false;
    const double value = held.toString().toDouble(&ok);
    return ok && value > 0;
}

SqlResult AuditPasser::runWalkQuery(
    const QString &columns, const QString &remainder, const QVariant &parameter) const
{
    if (columns.isEmpty())
        return {};
    return m_db.executeQuery(columns + remainder, {PARAMETER}, {parameter});
}

void AuditPasser::traverseAudit(const QString &auditNo)
{
    // A hook that throws ends a walk without leaving its elements, so the paths are cleared before
    // each one. The loop count is not reset and adds up over walks.
    m_auditNo = auditNo;
    m_sectionPath.clear();
    m_triggerPath.clear();
    performCategoryAction();
    if (!m_traverseSections)
        return;
    const auto sections = runWalkQuery(sqlSectionsColumns(), sqlSectionsWhere(), auditNo);
    for (const SqlRow &section : sections) {
        const QVariant seq = section.value(u"SEQ"_s);
        // When A has child B and B has child C, the section hook runs for C, then B, then A, so a
        // parent's hook can build on its children's results.
        if (m_traverseChildSections && isAboveZero(section, u"NUM_CHILD"_s) && enterSection(seq)) {
            passChildSection(seq);
            leaveSection(seq);
        }
        if (!seq.isNull()) {
            performSectionAction(section);
            performGroupAction(section);
        }
        if (m_traverseQuestion)
            passQuestions(seq);
    }
}

void AuditPasser::passChildSection(const QVariant &sectionSeq)
{
    const auto children = runWalkQuery(sqlChildSectionColumns(), sqlChildSectionWhere(), sectionSeq);
    // Children get only the section hook here: no group hook and no walk of their questions.
    for (const SqlRow &child : children) {
        const QVariant seq = child.value(u"SEQ"_s);
        if (!enterSection(seq))
            continue;
        if (isAboveZero(child, u"NUM_CHILD"_s))
            passChildSection(seq);
        performSectionAction(child);
        leaveSection(seq);
    }
}

void AuditPasser::passQuestions(const QVariant &sectionSeq)
{
    const auto questions = runWalkQuery(sqlQuestionsColumns(), sqlQuestionsWhere(), sectionSeq);
    for (const SqlRow &question : questions) {
        const QVariant seq = question.value(u"SEQ"_s);
        // NUM_TRIGGERS decides on the descent and TOTAL_TRIGGERS on the hook, so a question with 0
        // and 2 gets its trigger hook without a descent. Triggered questions come first.
        if (m_traverseTriggerQuestions && isAboveZero(question, u"NUM_TRIGGERS"_s) && enterTrigger(seq)) {
            passTriggerQuestions(seq);
            leaveTrigger(seq);
        }
        if (isAboveZero(question, u"TOTAL_TRIGGERS"_s))
            performTriggerQuestionAction(question);
        if (callsQuestionHook())
            performQuestionAction(question);
    }
}

void AuditPasser::passTriggerQuestions(const QVariant &questionSeq)
{
    const auto triggered = runWalkQuery(sqlTriggerQuestionColumns(), sqlTriggerQuestionWhere(), questionSeq);
    for (const SqlRow &question : triggered) {
        const QVariant seq = question.value(u"SEQ"_s);
        // A refused question must not be left again: that would take its ancestor's entry off the
        // path while the ancestor is still being walked.
        if (!enterTrigger(seq))
            continue;
        if (!seq.isNull() && isAboveZero(question, u"NUM_TRIGGERS"_s))
            passTriggerQuestions(seq);
        if (isAboveZero(question, u"TOTAL_TRIGGERS"_s))
            performTriggerQuestionAction(question);
        // Leaving takes the question off the path only, so one reached through two separate
        // branches is handled in both.
        leaveTrigger(seq);
    }
}

bool AuditPasser::enter(QSet<QString> &path, const QVariant &key, const char *kind)
{
    const QString text = key.toString();
    // The depth limit also ends long chains that never repeat an element, and these add to the
    // loop count too.
    if (path.contains(text) || path.size() >= ScoringLimits::MaxDepth) {
        ++m_loopsDetected;
        log().warn(u"The {0} links of audit {1} lead back to {2} or nest deeper than {3}; not descending"_s,
            kind, m_auditNo, text, ScoringLimits::MaxDepth);
        return false;
    }
    path.insert(text);
    return true;
}

bool AuditPasser::enterSection(const QVariant &sectionSeq)
{
    return enter(m_sectionPath, sectionSeq, "section");
}

void AuditPasser::leaveSection(const QVariant &sectionSeq)
{
    m_sectionPath.remove(sectionSeq.toString());
}

bool AuditPasser::enterTrigger(const QVariant &questionSeq)
{
    return enter(m_triggerPath, questionSeq, "trigger");
}

void AuditPasser::leaveTrigger(const QVariant &questionSeq)
{
    m_triggerPath.remove(questionSeq.toString());
}

} // namespace qtx
