/*
 * Supplies validators with the audits to check, the message texts and the form of their result. A
 * text is looked up first, directly or through the profile's mapping, and its placeholders are
 * then filled in; a text that is not found passes through as nothing.
 */
#include "scoring/ValidatorSupport.h"

#include "database/Database.h"
#include "platform/i18n/ResourceManager.h"
#include "state/ProfileLabelProcessor.h"

using namespace Qt::StringLiterals;

namespace qtx {

SqlResult ValidatorSupport::auditsOfVisit(Database &db, const QString &visitNumber)
{
    return db.executeQuery(u"SELECT a.AUDIT_NO FROM nv_audits a JOIN nv_visits v ON v.VISIT_NO = a.VISIT_NO "
                           "WHERE a.VISIT_NO = :visit_no ORDER BY a.AUDIT_NO"_s,
        {u":visit_no"_s}, {visitNumber});
}

SqlResult ValidatorSupport::auditsWithTemplate(Database &db, const QString &visitNumber)
{
    // These are inner joins, so an audit lacking its visit, perform or template row drops out of
    // the result.
    return db.executeQuery(u"SELECT a.AUDIT_NO, p.AT_SEQ, t.ATTACH_DOC_FLG FROM nv_audits a "
                           "JOIN nv_visits v ON v.VISIT_NO = a.VISIT_NO "
                           "JOIN nv_audit_perform p ON p.AUDIT_NO = a.AUDIT_NO "
                           "JOIN nv_audit_templates t ON t.SEQ = p.AT_SEQ "
                           "WHERE a.VISIT_NO = :visit_no ORDER BY a.AUDIT_NO"_s,
        {u":visit_no"_s}, {visitNumber});
}

std::optional<QString> ValidatorSupport::bundleText(const QString &key)
{
    return ResourceManager::instance().findString(QString(ResourceManager::DEFAULT_BUNDLE), key);
}

std::optional<QString> ValidatorSupport::profileText(const QString &key)
{
    const QString mapped
        = ProfileLabelProcessor::getProfileLabelMapping(QString(ResourceManager::DEFAULT_BUNDLE), key);
    // A key without a mapping is looked up under its own name.
    return bundleText(mapped.isEmpty() ? key : mapped);
}

std::optional<QList<ValidationError>> ValidatorSupport::result(const QList<ValidationError> &findings)
{
    if (findings.isEmpty())
        return std::nullopt;
    return findings;
}

std::optional<QString> ValidatorSupport::fill(
    std::optional<QString> text, const QList<QPair<QString, QString>> &values)
{
    if (!text)
        return text;
    // Each pair replaces one occurrence, working on the result of the pair before: "%NUMBER% in
    // %AUDIT%" with 4.2 and A7 becomes "4.2 in %AUDIT%", then "4.2 in A7".
    for (const auto &[placeholder, value] : values)
        text = ResourceManager::replaceFirst(*text, placeholder, value);
    return text;
}

} // namespace qtx
