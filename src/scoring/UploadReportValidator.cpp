/*
 * Reports each audit of a visit whose template has ATTACH_DOC_FLG 'Y' but which has no attachment
 * of type AUDITREPORT. Audits come from auditsWithTemplate, so one without a perform row or
 * template is not examined.
 */
#include "scoring/UploadReportValidator.h"

#include "database/Database.h"
#include "scoring/ValidatorSupport.h"

using namespace Qt::StringLiterals;

namespace qtx {

UploadReportValidator::UploadReportValidator(Database &db)
    : m_db(db)
{ }

std::optional<QList<ValidationError>> UploadReportValidator::validate(const QString &visitNumber)
{
    QList<ValidationError> findings;
    for (const SqlRow &audit : ValidatorSupport::auditsWithTemplate(m_db, visitNumber)) {
        if (audit.text(u"ATTACH_DOC_FLG"_s) != u"Y"_s)
            continue;
        const QString auditNumber = audit.text(u"AUDIT_NO"_s);
        // Only existence matters, so one row is enough.
        const auto attached
            = m_db.executeQuery(u"SELECT ID FROM nv_attachments WHERE OBJECT_REF = :audit_no "
                                "AND ATTACHMENT_TYPE = 'AUDITREPORT' AND OBJECT_TYPE = 'AUDIT' "
                                "LIMIT 1"_s,
                {u":audit_no"_s}, {auditNumber});
        if (!attached.isEmpty())
            continue;
        // The finding concerns the audit as a whole: it carries a null question and turns
        // navigateToAudit off.
        findings.append(ValidationError(auditNumber, QVariant(),
            ValidatorSupport::fill(ValidatorSupport::bundleText(u"ValidationInfoAuditReportNotFound"_s),
                {{u"%AUDIT%"_s, auditNumber}}),
            false));
    }
    return ValidatorSupport::result(findings);
}

} // namespace qtx
