/*
 * Reads an audit's type with one query and builds the matching report object on the caller's
 * database. makeReport() goes on to run that report and return its bytes, while
 * getNCFormInstance() uses the same query only to learn whether the audit has a row.
 */
#include "reports/CustomReportUtil.h"

#include "database/Database.h"
#include "database/SqlResult.h"
#include "reports/DefaultFacilityReport.h"
#include "reports/KWTUIREFacilityReport.h"
#include "reports/PavoWdrxFacilityReport.h"
#include "reports/QTXNCFormGenerator.h"

using namespace Qt::StringLiterals;

namespace qtx {

const QString CustomReportUtil::GET_AUDIT_TYPE
    = u"SELECT AUDIT_TYPE FROM nv_audits WHERE AUDIT_NO = :audit_no LIMIT 1"_s;

std::unique_ptr<ReportBase> CustomReportUtil::getCustomReportInstance(
    Database &database, const QString &auditNumber)
{
    const SqlResult rows = database.executeQuery(GET_AUDIT_TYPE, {u":audit_no"_s}, {auditNumber});
    // The empty check comes first, so first() is not called on a result without rows.
    const QString type = rows.isEmpty() ? QString() : rows.first().text(u"AUDIT_TYPE"_s);
    // Exactly: "kwtrire" or "KWTRIRE " belongs to no programme with a layout.
    if (type == PavoWdrxFacilityReport::AUDIT_TYPE)
        return std::make_unique<PavoWdrxFacilityReport>(database);
    if (type == KWTUIREFacilityReport::AUDIT_TYPE)
        return std::make_unique<KWTUIREFacilityReport>(database);
    return std::make_unique<DefaultFacilityReport>(database);
}

QByteArray CustomReportUtil::makeReport(Database &database, const QString &auditNumber, QString *error)
{
    const std::unique_ptr<ReportBase> report = getCustomReportInstance(database, auditNumber);
    const QByteArray bytes = report->generateReport(auditNumber);
    // The reason must be copied while the report object lives. On success `error` is left
    // untouched, so callers judge by the bytes.
    if (bytes.isEmpty() && error)
        *error = report->errorString();
    return bytes;
}

std::unique_ptr<ReportBase> CustomReportUtil::getNCFormInstance(
    Database &database, const QString &auditNumber)
{
    if (database.executeQuery(GET_AUDIT_TYPE, {u":audit_no"_s}, {auditNumber}).isEmpty())
        return {};
    // Callers must test the pointer, which is null when the query gave no row.
    return std::make_unique<QTXNCFormGenerator>(database);
}

} // namespace qtx
