/*
 * Reports non-conforming questions that can trigger others but have no non-conforming question
 * among those linked to the chosen answer. One query per audit of the visit fetches the candidates
 * with that count, and each candidate with a count of 0 becomes a finding.
 */
#include "scoring/TriggerQuestionNCValidator.h"

#include "database/Database.h"
#include "scoring/ValidatorSupport.h"

using namespace Qt::StringLiterals;

namespace qtx {

TriggerQuestionNCValidator::TriggerQuestionNCValidator(Database &db)
    : m_db(db)
{ }

std::optional<QList<ValidationError>> TriggerQuestionNCValidator::validate(const QString &visitNumber)
{
    QList<ValidationError> findings;
    for (const SqlRow &audit : ValidatorSupport::auditsOfVisit(m_db, visitNumber)) {
        const QString auditNumber = audit.text(u"AUDIT_NO"_s);
        // The subquery follows the links of the question's own answer (QA_SEQ) to questions of the
        // same audit with CA_FLG 'Y'. The EXISTS test limits the candidates to questions that have
        // a link in the template the audit is performed with.
        const auto rows = m_db.executeQuery(
            u"SELECT q.SEQ, atsq.QUES_DSP_ID, (SELECT COUNT(*) FROM nv_audit_sec_questions t "
            "JOIN nv_atsqd_atsq_xref lx ON lx.LINKED_ATSQ_SEQ = t.ATSQ_SEQ "
            "WHERE lx.ATSQ_SEQ = q.ATSQ_SEQ AND lx.QA_SEQ = q.QA_SEQ AND t.AUDIT_NO = q.AUDIT_NO "
            "AND t.CA_FLG = 'Y') AS NUM_CA_TRIGGERS "
            "FROM nv_audit_sec_questions q JOIN nv_audit_perform p ON p.AUDIT_NO = q.AUDIT_NO "
            "JOIN nv_at_sec_questions atsq ON atsq.SEQ = q.ATSQ_SEQ "
            "WHERE q.AUDIT_NO = :audit_no AND q.CA_FLG = 'Y' AND EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref x "
            "WHERE x.ATSQ_SEQ = q.ATSQ_SEQ AND x.AT_SEQ = p.AT_SEQ)"_s,
            {u":audit_no"_s}, {auditNumber});
        for (const SqlRow &row : rows) {
            // One non-conforming linked question is enough to satisfy the rule.
            if (row.value(u"NUM_CA_TRIGGERS"_s).toInt() != 0)
                continue;
            findings.append(ValidationError(auditNumber, row.value(u"SEQ"_s),
                ValidatorSupport::fill(ValidatorSupport::profileText(u"ValidationTriggerQuestionNotFilled"_s),
                    {{u"%NUMBER%"_s, row.text(u"QUES_DSP_ID"_s)}, {u"%AUDIT%"_s, auditNumber}})));
        }
    }
    return ValidatorSupport::result(findings);
}

} // namespace qtx
