/*
 * Gathers the documents of a visit and answers which report ids a row holds. For each audit, read
 * makes a row and addIds stores report ids in it under numbered keys; idKey, id and hasIds look
 * them up again by kind and position. Both sides must therefore keep the same prefixes and count
 * from 1.
 */
#include "visit/VisitDocuments.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/PerformUtil.h"
#include "perform/RelatedDocsRows.h"
#include "platform/core/AuditConstants.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr int MAX_IDS = 3;

void addIds(Database &db, const QString &statement, const QVariant &auditNumber, const QString &prefix,
    QVariantMap &row)
{
    const SqlResult ids = db.executeQuery(statement, {u":audit_no"_s}, {auditNumber});
    // The query's order fixes the positions, and rows after the third are dropped. Two AR rows
    // fill AR_1 and AR_2 and leave AR_3 absent.
    for (int i = 0; i < ids.size() && i < MAX_IDS; ++i)
        row.insert(prefix + QString::number(i + 1), ids.at(i).value(u"SEQ"_s));
}
} // namespace

VisitDocuments::Rows VisitDocuments::read(Database &db, const QString &visitNumber)
{
    const SqlResult audits = db.executeQuery(AuditMasterSql::GET_AUDITS_VV, {u":visit_no"_s}, {visitNumber});
    if (audits.isEmpty())
        return {};
    Rows rows;
    for (const SqlRow &audit : audits) {
        const QVariant auditNumber = audit.value(u"AUDIT_NO"_s);
        QVariantMap row{{QString(AuditConstants::AUDIT_NO), auditNumber},
            {QString(AuditConstants::AUDIT_TYPE), audit.value(u"AUDIT_TYPE"_s)}};
        addIds(db, AuditMasterSql::RELATED_DOCS_AR_QUERY, auditNumber, u"AR_"_s, row);
        addIds(db, AuditMasterSql::RELATED_DOCS_CAR_QUERY, auditNumber, u"CAR_"_s, row);
        rows.documents.append(row);
    }
    // The customer value of the first audit stands for the whole visit; the early return above
    // guarantees that there is one.
    rows.misc = RelatedDocsRows(db).misc(audits.first().value(u"CUS_SEQ"_s), visitNumber);
    return rows;
}

QString VisitDocuments::idKey(const QString &kind, int position)
{
    // Any kind other than CAR_REPORTS is treated as AR.
    return (kind == CAR_REPORTS ? u"CAR_"_s : u"AR_"_s) + QString::number(position);
}

QString VisitDocuments::id(const QVariantMap &row, const QString &kind, int position)
{
    return row.value(idKey(kind, position)).toString();
}

bool VisitDocuments::hasIds(const QVariantMap &row, const QString &kind)
{
    // All positions are tried, since a null id at one does not rule out a later one.
    for (int position = 1; position <= MAX_IDS; ++position)
        if (!id(row, kind, position).isEmpty())
            return true;
    return false;
}

QList<AttachmentVO> VisitDocuments::jobAttachments(Database &db, const QString &jobNumber)
{
    return PerformUtil::getAttachmentVOFromObject(
        db.executeQuery(AuditMasterSql::GET_ATTACHMENTS_VIEW_VISIT, {u":job_no"_s}, {jobNumber}).toMaps());
}

} // namespace qtx
