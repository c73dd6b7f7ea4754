/*
 * Queues the grade that the template's top grade rule gives an audit; without such a rule it
 * queues nothing, so this pass leaves AUDIT_RESULT as it is.
 */
#include "scoring/AuditGradePasser.h"

using namespace Qt::StringLiterals;

namespace qtx {

AuditGradePasser::AuditGradePasser(Database &db, const Clock &clock)
    : ScoringPasser(db, clock)
{ }

void AuditGradePasser::pass(const QString &auditNo)
{
    if (!hasValue(m_topGradeRule))
        return;
    queue(SqlStatement(u"UPDATE nv_audit_perform SET AUDIT_RESULT = :grade, MODIFY_DATE = :now "
                       "WHERE AUDIT_NO = :audit_no"_s,
        {u":grade"_s, u":now"_s, u":audit_no"_s},
        {nullable(gradeElement(auditNo, m_topGradeRule)), now(), auditNo}));
}

} // namespace qtx
