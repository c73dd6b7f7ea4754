/*
 * Resolves a report path to a document in the reports folder and passes it to the system, with
 * false for an empty path or no match.
 */
#include "scoring/widgets/ReportOpening.h"

#include "platform/core/NativeServices.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/log/Logger.h"

using namespace Qt::StringLiterals;

namespace qtx {

bool ReportOpening::open(const ScoreGradeReportClient::Options &options, const QString &reportPath)
{
    if (reportPath.isEmpty())
        return false;
    // From here on only this resolved file is used, not the path that was passed in.
    const QString file = ScoreGradeReportClient::openableReport(options.storageDirectory, reportPath);
    if (file.isEmpty()) {
        Logger(u"org.qtx.scoring.ReportOpening"_s)
            .info(u"open:not opening the report {0}: no such document in the reports folder"_s, reportPath);
        return false;
    }
    // Done before the file is handed over; other device types skip it.
    if (options.deviceType == ZorvikUtils::DEVICE_IOS)
        NativeServices::excludeFromBackup(file);
    return NativeServices::openWithDefaultApplication(file);
}

} // namespace qtx
