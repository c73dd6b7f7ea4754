/*
 * Clears the category scores of an audit, then works out each category that has a score formula
 * and writes the results to the sections of that category. The base class's scoreAggregate does
 * the arithmetic; this class picks the formula and queues the updates.
 */
#include "scoring/CategoryPasser.h"

using namespace Qt::StringLiterals;

namespace qtx {

CategoryPasser::CategoryPasser(Database &db, const Clock &clock)
    : AggregatePasser(db, clock)
{
    // performCategoryAction loops over the categories itself, so the walk over sections is
    // switched off.
    m_traverseSections = false;
}

void CategoryPasser::prePass(const QString &auditNo)
{
    // A category without a formula is skipped later, so clearing first leaves it NULL instead of
    // with the scores of an earlier run.
    queue(SqlStatement(u"UPDATE nv_audit_sections SET CATG_SCORE = NULL, CATG_MAX_SCORE = NULL, "
                       "CATG_FINAL_SCORE = NULL, CATG_DEDUCTION = NULL WHERE AUDIT_NO = :audit_no"_s,
        {u":audit_no"_s}, {auditNo}));
}

void CategoryPasser::performCategoryAction()
{
    setAdditionalKey(m_auditNo);
    for (const QString &category : categoriesOfAudit(m_auditNo)) {
        const QVariant pointer = categoryPointer(m_auditNo, category, u"CATG_SCORE_FORMULA"_s);
        if (!hasPointer(pointer))
            continue;
        // The member scores used below are read after this call and before the next category's.
        const std::optional<QString> final = scoreAggregate(category, pointer);
        Transaction transaction;
        transaction.addStatement(u"UPDATE nv_audit_sections SET CATG_MAX_SCORE = :max_score, "
                                 "CATG_DEDUCTION = :deduction, CATG_SCORE = :score "
                                 "WHERE AUDIT_NO = :audit_no AND CATG_NAME = :category"_s,
            {u":max_score"_s, u":deduction"_s, u":score"_s, u":audit_no"_s, u":category"_s},
            {nullable(m_maxScore), nullable(m_deductableScore), nullable(m_actualScore), m_auditNo,
                category});
        transaction.addStatement(u"UPDATE nv_audit_sections SET CATG_FINAL_SCORE = :final_score "
                                 "WHERE AUDIT_NO = :audit_no AND CATG_NAME = :category"_s,
            {u":final_score"_s, u":audit_no"_s, u":category"_s}, {nullable(final), m_auditNo, category});
        queue(transaction);
    }
}

} // namespace qtx
