#pragma once

#include <QString>

namespace qtx {

// What the download host offers desktop builds for named custom reports: the
// report generator "ZorvikReportGen.jar" and the runtime archive "jre.zip".
// No Java runtime exists on these machines, so both are stand-ins: the
// archive's launchers "jre/bin/java" and "jre/bin/java.exe" are shell
// scripts that run the file after "-jar" as one, and the generator is such a
// script, which writes a one-page PDF under the report name it is given
// into the reports folder and says "Report Complete". Filler under
// "jre/lib/" gives the archive a runtime's weight, so it takes several
// ranges to download.
//
// Written byte for byte the same at every start (fixed entry times, seeded
// filler), so the digests pinned in a device's settings stay valid.
class ReportGeneratorFiles
{
public:
    static constexpr QLatin1StringView GENERATOR_FILE{"ZorvikReportGen.jar"};
    static constexpr QLatin1StringView RUNTIME_FILE{"jre.zip"};
    static constexpr int DEFAULT_RUNTIME_MB = 8;

    struct Written {
        QString generatorSha256;
        QString runtimeSha256;
    };

    ReportGeneratorFiles() = delete;

    // Writes both files into `folder`; false and why when one cannot be written.
    [[nodiscard]] static bool write(
        const QString &folder, int runtimeMegabytes, Written *written, QString *error);
    // Only the runtime archive, at `path`, with about `fillerBytes` of filler
    // in files of at most `fileBytes` each.
    [[nodiscard]] static bool writeRuntimeArchive(
        const QString &path, qint64 fillerBytes, qint64 fileBytes, QString *error);
    [[nodiscard]] static QByteArray generatorBytes();
    // The launchers' script.
    [[nodiscard]] static QByteArray launcherBytes();
};

} // namespace qtx
