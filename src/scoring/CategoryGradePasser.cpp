/*
 * Walks the categories of the current audit, looks up each one's grade rule and queues an update
 * of CATG_RESULT on the sections of that category. Categories without a rule are passed over.
 */
#include "scoring/CategoryGradePasser.h"

using namespace Qt::StringLiterals;

namespace qtx {

CategoryGradePasser::CategoryGradePasser(Database &db, const Clock &clock)
    : ScoringPasser(db, clock)
{
    m_traverseSections = false;
}

void CategoryGradePasser::performCategoryAction()
{
    setAdditionalKey(m_auditNo);
    for (const QString &category : categoriesOfAudit(m_auditNo)) {
        const QVariant rule = categoryPointer(m_auditNo, category, u"CATG_GRADE_RULE"_s);
        if (!hasValue(rule))
            continue;
        const std::optional<QString> grade = gradeElement(category, rule);
        // With no grade nothing is queued, so CATG_RESULT keeps what it held.
        if (!grade)
            continue;
        queue(SqlStatement(u"UPDATE nv_audit_sections SET CATG_RESULT = :grade "
                           "WHERE AUDIT_NO = :audit_no AND CATG_NAME = :category"_s,
            {u":grade"_s, u":audit_no"_s, u":category"_s}, {*grade, m_auditNo, category}));
    }
}

} // namespace qtx
