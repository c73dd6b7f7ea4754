#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qtx {

class Clock;

// Report files in the folder "reports" of the application storage
// directory: named, written whole, and never deleted by the application.
class ReportFiles
{
public:
    ReportFiles() = delete;

    static constexpr QLatin1StringView FOLDER{"reports"};

    [[nodiscard]] static QString folder();
    // "report", the milliseconds since 1970, ".pdf": a name not handed out
    // before in this process and not in the folder, the time moved on a
    // millisecond at a time until it is free.
    [[nodiscard]] static QString newReportName(const Clock &clock);
    // "report", a stored report's key, ".pdf"; nothing for a key that would
    // not make a plain file name.
    [[nodiscard]] static std::optional<QString> storedReportName(const QString &seq);

    // Writes the bytes under the name in the folder (made when missing),
    // beside the old file first and then renamed over it; on iOS the file is
    // marked excluded from device backup. The path, or nothing and the reason.
    [[nodiscard]] static std::optional<QString> write(
        const QString &name, const QByteArray &bytes, QString *error = nullptr);

    struct Opened {
        QString path;
        // False when no viewer was asked: the caller then says where the file is.
        bool viewerAsked = false;
    };
    // Writes the file as write() does and hands it to ReportUtil::openReport;
    // a file that could not be written is not opened.
    [[nodiscard]] static std::optional<Opened> writeAndOpen(
        const QString &name, const QByteArray &bytes, QString *error = nullptr);
};

} // namespace qtx
