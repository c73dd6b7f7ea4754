/*
 * Builds the grading passes for one audit in the order group, section, category, audit and
 * additional audit, hands them the grade rule of the audit's template, and passes them to start.
 */
#include "scoring/GradingMaster.h"

#include "database/Database.h"
#include "scoring/AdditionalAuditGradePasser.h"
#include "scoring/AuditGradePasser.h"
#include "scoring/CategoryGradePasser.h"
#include "scoring/GroupGradePasser.h"
#include "scoring/SectionGradePasser.h"

using namespace Qt::StringLiterals;

namespace qtx {

void GradingMaster::gradeAudit(const QString &auditNo)
{
    std::vector<std::unique_ptr<ScoringPasser>> passers;
    passers.push_back(std::make_unique<GroupGradePasser>(db(), clock()));
    passers.push_back(std::make_unique<SectionGradePasser>(db(), clock()));
    passers.push_back(std::make_unique<CategoryGradePasser>(db(), clock()));
    passers.push_back(std::make_unique<AuditGradePasser>(db(), clock()));
    passers.push_back(std::make_unique<AdditionalAuditGradePasser>(db(), clock()));

    // The template is found through the audit's nv_audit_perform row; without that row the query
    // returns nothing.
    const auto rows
        = db().executeQuery(u"SELECT t.RULE_SEQ AS RULE_SEQ FROM nv_audit_templates t WHERE t.SEQ = "
                            "(SELECT p.AT_SEQ FROM nv_audit_perform p WHERE p.AUDIT_NO = :audit_no "
                            "LIMIT 1)"_s,
            {u":audit_no"_s}, {auditNo});
    if (!rows.isEmpty()) {
        const QVariant rule = rows.first().value(u"RULE_SEQ"_s);
        // A NULL or empty RULE_SEQ counts as no rule, and setGradeRule is then not called.
        if (!rule.isNull() && !rule.toString().isEmpty()) {
            for (const auto &passer : passers)
                passer->setGradeRule(rule);
        }
    }
    // Ownership of the passes moves here, so the rule has to be set on them beforehand.
    start(auditNo, std::move(passers));
}

} // namespace qtx

#include "moc_GradingMaster.cpp"
