/*
 * Compares the control questions of each audit with the questions that name them in
 * CONTROL_ATSQ_SEQ. The CA_FLG of the control question decides which of two rules applies: 'Y'
 * asks for at least one controlled question with 'Y', another value allows none. Findings from the
 * visit's audits are gathered in one list.
 */
#include "scoring/ControlTriggerValidator.h"

#include "database/Database.h"
#include "scoring/ValidatorSupport.h"

using namespace Qt::StringLiterals;

namespace qtx {

ControlTriggerValidator::ControlTriggerValidator(Database &db)
    : m_db(db)
{ }

std::optional<QList<ValidationError>> ControlTriggerValidator::validate(const QString &visitNumber)
{
    QList<ValidationError> findings;
    for (const SqlRow &audit : ValidatorSupport::auditsOfVisit(m_db, visitNumber)) {
        const QString auditNumber = audit.text(u"AUDIT_NO"_s);
        // Control questions in sections marked N/A are left out by the join on NA_FLG.
        const auto controls = m_db.executeQuery(
            u"SELECT q.ATSQ_SEQ, q.CA_FLG, atsq.QUES_DSP_ID, q.SEQ FROM nv_audit_sec_questions q "
            "JOIN nv_audit_sections s ON s.SEQ = q.AUS_SEQ AND s.NA_FLG = 'N' "
            "JOIN nv_at_sec_questions atsq ON atsq.SEQ = q.ATSQ_SEQ "
            "WHERE q.AUDIT_NO = :audit_no AND atsq.CONTROL_QUES_FLG = 'Y'"_s,
            {u":audit_no"_s}, {auditNumber});
        for (const SqlRow &control : controls) {
            const QString controlFlag = control.text(u"CA_FLG"_s);
            const QVariant templateSeq = control.value(u"ATSQ_SEQ"_s);
            // A blank CA_FLG gives nothing to compare yet, and without a template SEQ the
            // controlled questions cannot be looked up.
            if (controlFlag.isEmpty() || templateSeq.toString().isEmpty())
                continue;
            const auto controlled
                = m_db.executeQuery(u"SELECT q.CA_FLG, atsq.QUES_DSP_ID, q.SEQ FROM nv_audit_sec_questions q "
                                    "JOIN nv_at_sec_questions atsq ON atsq.SEQ = q.ATSQ_SEQ "
                                    "WHERE q.AUDIT_NO = :audit_no AND atsq.CONTROL_ATSQ_SEQ = :atsq_seq"_s,
                    {u":audit_no"_s, u":atsq_seq"_s}, {auditNumber, templateSeq});
            // Needed before the 'Y' branch: any_of over an empty list is false, so a control
            // question that controls nothing would otherwise be reported.
            if (controlled.isEmpty())
                continue;
            const QString controlId = control.text(u"QUES_DSP_ID"_s);
            if (controlFlag == u"Y"_s) {
                // One match is enough: controlled flags N, Y, N pass, while N, N, N give a single
                // finding, placed on the control question.
                const bool anyNonConforming = std::any_of(controlled.cbegin(), controlled.cend(),
                    [](const auto &row) { return row.text(u"CA_FLG"_s) == u"Y"_s; });
                if (!anyNonConforming)
                    findings.append(ValidationError(auditNumber, control.value(u"SEQ"_s),
                        ValidatorSupport::fill(
                            ValidatorSupport::profileText(u"ValidationTriggerQuestionControlEmpty"_s),
                            {{u"%QUESTION%"_s, controlId}})));
                continue;
            }
            // Reached when the control question's flag is filled but not 'Y'. Here each offending
            // question gets its own finding on its own SEQ, so controlled flags Y, N, Y give two.
            for (const SqlRow &row : controlled) {
                if (row.text(u"CA_FLG"_s) != u"Y"_s)
                    continue;
                findings.append(ValidationError(auditNumber, row.value(u"SEQ"_s),
                    ValidatorSupport::fill(
                        ValidatorSupport::bundleText(u"ValidationTriggerQuestionTriggerNC"_s),
                        {{u"%QUESTION%"_s, controlId}, {u"%TRIGGER%"_s, row.text(u"QUES_DSP_ID"_s)}})));
            }
        }
    }
    return ValidatorSupport::result(findings);
}

} // namespace qtx
