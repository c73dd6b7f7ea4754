/*
 * Searches the question notes of each audit in a visit for square brackets and reports a finding
 * for each question whose note has both an opening and a closing one. Questions in sections marked
 * N/A are left out.
 */
#include "scoring/InformationNoteValidator.h"

#include "database/Database.h"
#include "scoring/ValidatorSupport.h"

using namespace Qt::StringLiterals;

namespace qtx {

InformationNoteValidator::InformationNoteValidator(Database &db)
    : m_db(db)
{ }

std::optional<QList<ValidationError>> InformationNoteValidator::validate(const QString &visitNumber)
{
    QList<ValidationError> findings;
    for (const SqlRow &audit : ValidatorSupport::auditsOfVisit(m_db, visitNumber)) {
        const QString auditNumber = audit.text(u"AUDIT_NO"_s);
        // Both brackets must be present: "Arrived at [time]" is reported, "Arrived at [time" is
        // not. NULL notes are excluded.
        const auto rows
            = m_db.executeQuery(u"SELECT atsq.QUES_DSP_ID, q.SEQ FROM nv_audit_sec_questions q "
                                "JOIN nv_audit_sections s ON s.SEQ = q.AUS_SEQ AND s.NA_FLG = 'N' "
                                "JOIN nv_at_sec_questions atsq ON atsq.SEQ = q.ATSQ_SEQ "
                                "WHERE q.AUDIT_NO = :audit_no AND q.INFORMATION_NOTE IS NOT NULL "
                                "AND instr(q.INFORMATION_NOTE, '[') > 0 "
                                "AND instr(q.INFORMATION_NOTE, ']') > 0"_s,
                {u":audit_no"_s}, {auditNumber});
        // The finding carries the SEQ of the question in this audit, while the message shows its
        // display id.
        for (const SqlRow &row : rows)
            findings.append(ValidationError(auditNumber, row.value(u"SEQ"_s),
                ValidatorSupport::fill(ValidatorSupport::bundleText(u"ValidationInfoNoteNotFilled"_s),
                    {{u"%NUMBER%"_s, row.text(u"QUES_DSP_ID"_s)}, {u"%AUDIT%"_s, auditNumber}})));
    }
    return ValidatorSupport::result(findings);
}

} // namespace qtx
