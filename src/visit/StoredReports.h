#pragma once

#include <QString>

namespace qtx {

class Database;

// An earlier report stored in the database, opened from the visit view: its
// bytes written to "reports/report" + id + ".pdf" in the application storage
// directory, replacing an earlier copy, and the file handed on as the device
// kind does it (Android's PDF viewer, iOS's documents directory, nothing on
// desktop systems).
class StoredReports
{
public:
    StoredReports() = delete;

    enum class Outcome {
        Opened,
        // No stored row, or one without content: nothing is written or said.
        NoReport,
        // The id is no whole decimal number, so it cannot name the file.
        RefusedId,
        WriteFailed,
    };
    struct Result {
        Outcome outcome = Outcome::NoReport;
        QString path;
        // Why the write failed, with "not enough storage" for a full device.
        QString error;
    };

    [[nodiscard]] static Result open(Database &db, const QString &id);
    // What the report table's SEQ holds: digits only.
    [[nodiscard]] static bool isReportId(const QString &id);
};

} // namespace qtx
