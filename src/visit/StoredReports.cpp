/*
 * Fetches a stored report by its id, writes it to a file and hands that file to the device's
 * viewer. The id is checked before anything else because it goes into both the query and the file
 * name. A refused id, a missing or empty report and a failed write each end the call early with
 * their own outcome.
 */
#include "visit/StoredReports.h"

#include "database/Database.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/log/Logger.h"
#include "reports/ReportFiles.h"
#include "reports/ReportUtil.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.visit.StoredReports"_s);
    return logger;
}

// A longer run of digits is no row id of this table.
constexpr qsizetype MAX_ID_DIGITS = 18;
} // namespace

bool StoredReports::isReportId(const QString &id)
{
    // Eighteen digits always fit a 64-bit integer, so the toLongLong in open cannot overflow for
    // an accepted id.
    if (id.isEmpty() || id.size() > MAX_ID_DIGITS)
        return false;
    // Comparing with '0' to '9' keeps out the digits of other scripts, which QChar::isDigit would
    // accept.
    for (const QChar c : id)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

StoredReports::Result StoredReports::open(Database &db, const QString &id)
{
    if (!isReportId(id)) {
        log().warn(u"open:a report id that is no number was refused"_s);
        return {.outcome = Outcome::RefusedId, .path = {}, .error = {}};
    }
    const SqlResult rows = db.executeQuery(
        u"SELECT REPORT FROM nv_reports WHERE SEQ = :seq"_s, {u":seq"_s}, {id.toLongLong()});
    const QByteArray bytes = rows.isEmpty() ? QByteArray() : rows.first().value(u"REPORT"_s).toByteArray();
    if (bytes.isEmpty())
        return {.outcome = Outcome::NoReport, .path = {}, .error = {}};

    Result result;
    const std::optional<QString> path
        = ReportFiles::write(ReportFiles::storedReportName(id).value_or(QString()), bytes, &result.error);
    if (!path) {
        log().error(u"open:report {0} could not be written. message={1}"_s, id, result.error);
        result.outcome = Outcome::WriteFailed;
        return result;
    }
    // Opened says that the file was written: it is set before the viewer is called, and desktop
    // systems report it too.
    result.outcome = Outcome::Opened;
    result.path = *path;
    switch (AuditConstants::DEVICE_TYPE()) {
    case ZorvikUtils::DEVICE_ANDROID:
        ReportUtil::openInViewer(*path);
        break;
    case ZorvikUtils::DEVICE_IOS:
        ReportUtil::openPDFOnIOS(*path);
        break;
    default:
        // Desktop systems keep the file in the reports folder.
        break;
    }
    return result;
}

} // namespace qtx
