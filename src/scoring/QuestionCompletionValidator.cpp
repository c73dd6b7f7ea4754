/*
 * Walks the questions of each audit in a visit through AuditPasser and collects what is
 * incomplete. The SQL overrides supply the columns the walk and the check read;
 * performQuestionAction judges one question row at a time and adds to m_findings. An unanswered
 * question ends the walk of its audit by an exception, which validate catches before it goes on to
 * the next audit.
 */
#include "scoring/QuestionCompletionValidator.h"

#include "scoring/ScoringPasser.h"
#include "scoring/ValidatorSupport.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// Ends the walk of an audit at its first unanswered question.
struct StopAudit {
};

// Counts the child sections of section s that exist in the same audit and are not N/A. It needs
// the outer query to use the alias s, and ends in a space so that a FROM can follow.
const QString NUM_CHILD = u"(SELECT COUNT(*) FROM nv_at_sec_xref cx JOIN nv_audit_sections cs "
                          "ON cs.ATS_SEQ = cx.CHILD_ATS_SEQ AND cs.AUDIT_NO = s.AUDIT_NO AND cs.NA_FLG = 'N' "
                          "WHERE cx.PARENT_ATS_SEQ = s.ATS_SEQ) AS NUM_CHILD "_s;
// NUM_TRIGGERS counts the questions linked to the answer given, TOTAL_TRIGGERS those linked to any
// answer. With two links on one answer and one on another, choosing the first gives 2 and 3. The
// outer query must use the alias q.
const QString TRIGGER_COUNTS = u"(SELECT COUNT(*) FROM nv_atsqd_atsq_xref nx WHERE nx.ATSQ_SEQ = q.ATSQ_SEQ "
                               "AND nx.QA_SEQ = q.QA_SEQ) AS NUM_TRIGGERS, "
                               "(SELECT COUNT(*) FROM nv_atsqd_atsq_xref nx WHERE nx.ATSQ_SEQ = q.ATSQ_SEQ) "
                               "AS TOTAL_TRIGGERS"_s;
} // namespace

QuestionCompletionValidator::QuestionCompletionValidator(Database &db)
    : AuditPasser(db)
{
    m_traverseSections = true;
    m_traverseChildSections = true;
    m_traverseQuestion = true;
    m_traverseTriggerQuestions = true;
}

QString QuestionCompletionValidator::sqlSectionsColumns() const
{
    return u"SELECT s.SEQ, "_s + NUM_CHILD;
}

QString QuestionCompletionValidator::sqlSectionsWhere() const
{
    return ScoringPasser::TOP_SECTIONS_WHERE_VALIDATION;
}

QString QuestionCompletionValidator::sqlQuestionsColumns() const
{
    return u"SELECT q.SEQ, q.ANSWER, q.NOTES, atsq.QUES_DSP_ID, q.CA_FLG, "_s + TRIGGER_COUNTS
        + u", (SELECT COUNT(*) FROM nv_audit_qdtl_adnl_note pn WHERE pn.AUSQ_SEQ = q.SEQ) AS COUNT_PREDEF, "
          "(SELECT ps.SECTION_NAME FROM nv_at_sections ps WHERE ps.SEQ = atsq.ATS_SEQ) AS PARENT_SECTION "_s;
}

QString QuestionCompletionValidator::sqlChildSectionColumns() const
{
    return u"SELECT s.SEQ, "_s + NUM_CHILD;
}

QString QuestionCompletionValidator::sqlTriggerQuestionColumns() const
{
    return u"SELECT q.SEQ, "_s + TRIGGER_COUNTS + u" "_s;
}

std::optional<QList<ValidationError>> QuestionCompletionValidator::validate(const QString &visitNumber)
{
    // The validator object is reused between runs, so findings of the previous run must go first.
    m_findings.clear();
    for (const SqlRow &audit : ValidatorSupport::auditsOfVisit(db(), visitNumber)) {
        m_auditNumber = audit.text(u"AUDIT_NO"_s);
        try {
            traverseAudit(m_auditNumber);
        } catch (const StopAudit &) {
        } catch (const std::exception &) {
            // A walk that fails ends the check of this audit; the findings so far stand.
        }
    }
    return ValidatorSupport::result(m_findings);
}

void QuestionCompletionValidator::performQuestionAction(const SqlRow &row)
{
    // The finding names the audit and no question, hence the null QVariant.
    if (row.text(u"ANSWER"_s).isEmpty()) {
        m_findings.append(ValidationError(m_auditNumber, QVariant(),
            ValidatorSupport::fill(ValidatorSupport::profileText(u"ValidationTriggerQuestionsUnanswered"_s),
                {{u"%AUDIT%"_s, m_auditNumber}})));
        throw StopAudit();
    }
    // One of the three is enough: with CA_FLG 'Y', empty notes and no predefined note, a single
    // question triggered by the given answer avoids the finding. The walk continues after this
    // finding, so an audit can collect several.
    if (row.text(u"CA_FLG"_s) == u"Y"_s && row.text(u"NOTES"_s).isEmpty()
        && row.value(u"COUNT_PREDEF"_s).toInt() == 0 && row.value(u"NUM_TRIGGERS"_s).toInt() == 0) {
        m_findings.append(ValidationError(m_auditNumber, row.value(u"SEQ"_s),
            ValidatorSupport::fill(ValidatorSupport::bundleText(u"ValidationTriggerQuestionsValid"_s),
                {{u"%AUDIT%"_s, m_auditNumber}, {u"%QUESTION%"_s, row.text(u"QUES_DSP_ID"_s)},
                    {u"%SECTION%"_s, row.text(u"PARENT_SECTION"_s)}})));
    }
}

} // namespace qtx
