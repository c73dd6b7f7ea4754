/*
 * Looks for audits of one visit that have AUTOMATIC_TIMES_FLG 'Y' while the visit's TENTATIVE_FLG
 * is 'N'. One query does the whole check; each row becomes a finding, in audit number order, and
 * ValidatorSupport::result turns the list into the return value.
 */
#include "scoring/AutomaticTimesValidator.h"

#include "database/Database.h"
#include "scoring/ValidatorSupport.h"

using namespace Qt::StringLiterals;

namespace qtx {

AutomaticTimesValidator::AutomaticTimesValidator(Database &db)
    : m_db(db)
{ }

std::optional<QList<ValidationError>> AutomaticTimesValidator::validate(const QString &visitNumber)
{
    QList<ValidationError> findings;
    const auto rows
        = m_db.executeQuery(u"SELECT a.AUDIT_NO FROM nv_audits a JOIN nv_visits v ON v.VISIT_NO = a.VISIT_NO "
                            "WHERE a.VISIT_NO = :visit_no AND v.TENTATIVE_FLG = 'N' "
                            "AND a.AUTOMATIC_TIMES_FLG = 'Y' ORDER BY a.AUDIT_NO"_s,
            {u":visit_no"_s}, {visitNumber});
    for (const SqlRow &row : rows) {
        const QString auditNumber = row.text(u"AUDIT_NO"_s);
        // The null QVariant stands where other validators pass a question's SEQ, because this
        // finding concerns the whole audit.
        findings.append(ValidationError(auditNumber, QVariant(),
            ValidatorSupport::fill(ValidatorSupport::bundleText(u"ValidationAutomaticTimesNotSet"_s),
                {{u"%AUDIT_NO%"_s, auditNumber}})));
    }
    return ValidatorSupport::result(findings);
}

} // namespace qtx
