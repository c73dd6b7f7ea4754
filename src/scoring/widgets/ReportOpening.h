#pragma once

#include "scoring/ScoreGradeReportClient.h"

namespace qtx {

// What the wait windows do with the file a completed report names: a
// document of the reports folder is opened with the system's application
// for its type, marked excluded from backup first on iOS; anything else is
// left alone.
struct ReportOpening {
    // True when a file was handed to the system.
    static bool open(const ScoreGradeReportClient::Options &options, const QString &reportPath);
};

} // namespace qtx
