/*
 * Reads an audit's related documents step by step: the audit number gives the visit number and the
 * facility code, and those two select the reports and attachments. Nothing is kept between calls,
 * so each call queries again.
 */
#include "perform/RelatedDocsRows.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace qtx {

RelatedDocsRows::RelatedDocsRows(Database &db)
    : m_db(db)
{ }

QString RelatedDocsRows::visitOf(const QString &auditNumber) const
{
    const SqlResult rows = m_db.executeQuery(
        u"SELECT VISIT_NO FROM nv_audits WHERE AUDIT_NO = :audit_no"_s, {u":audit_no"_s}, {auditNumber});
    return rows.isEmpty() ? QString() : rows.first().value(u"VISIT_NO"_s).toString();
}

RelatedDocsRows::Related RelatedDocsRows::related(const QString &auditNumber) const
{
    const SqlResult rows
        = m_db.executeQuery(AuditMasterSql::GET_AUDITS_FOR_DOCS, {u":audit_no"_s}, {auditNumber});
    if (rows.isEmpty())
        return {};
    // Only the first row is used; its AUDIT_CATG cell goes out under the key AUDIT_CATEGORY.
    const SqlRow first = rows.first();
    return {.rows
        = {{{u"AUDIT_NO"_s, first.value(u"AUDIT_NO"_s)}, {u"AUDIT_TYPE"_s, first.value(u"AUDIT_TYPE"_s)},
            {u"AUDIT_CATEGORY"_s, first.value(u"AUDIT_CATG"_s)}}},
        .facilityCode = first.value(u"CUS_SEQ"_s)};
}

QList<QVariantMap> RelatedDocsRows::arfs(const QVariant &facilityCode) const
{
    // related() leaves the code unset when it finds no row, and no query is run for it.
    if (facilityCode.isNull())
        return {};
    return m_db.executeQuery(AuditMasterSql::GET_ARFS, {u":facility_code"_s}, {facilityCode}).toMaps();
}

QList<QVariantMap> RelatedDocsRows::misc(const QVariant &facilityCode, const QString &visitNumber) const
{
    QList<QVariantMap> rows;
    // Without a facility only the reports drop out; the attachments hang on the visit and are
    // still read.
    if (!facilityCode.isNull())
        rows = m_db.executeQuery(AuditMasterSql::GET_MISC_REPORTS, {u":facility_code"_s}, {facilityCode})
                   .toMaps();
    rows += m_db.executeQuery(AuditMasterSql::GET_MISC_ATTACHMENTS, {u":visit_no"_s}, {visitNumber}).toMaps();
    return rows;
}

} // namespace qtx
