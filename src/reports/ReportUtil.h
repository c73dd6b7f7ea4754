#pragma once

#include <QString>

namespace qtx {

// Report files handed to the device's PDF viewer, and what the build says
// about the external report generator of desktop builds.
class ReportUtil
{
public:
    ReportUtil() = delete;

    // Hands the file to the PDF viewer through the opener client when the
    // build carries one; without it, on iOS, copies the file into the
    // documents directory instead. True when a viewer was asked: otherwise
    // the caller shows where the file is.
    static bool openReport(const QString &file);
    // Hands the file to the PDF viewer through the opener client alone;
    // false when the build carries none.
    static bool openInViewer(const QString &file);
    // On iOS only: copies the file into the documents directory under its
    // own name, in the background, replacing a file of that name; both are
    // marked excluded from device backup. A failed copy leaves the report
    // where it is.
    static void openPDFOnIOS(const QString &file);

    // The external report generator is not used: reports are made in the application.
    [[nodiscard]] static bool useCustomReporting() { return false; }
    // Whether a Java runtime and the report generator are in the application
    // storage directory, for the running operating system.
    [[nodiscard]] static bool isReportingInstalled();
    [[nodiscard]] static bool isReportingInstalledOn(const QString &operatingSystem);

    // The Java launcher that starts the report generator and the signature
    // pad: the installed runtime's "jre/bin/java.exe" on Windows and
    // "jre/bin/java" elsewhere; on a Mac "java" in the folder that
    // "jre_mac.txt" names, empty when that file cannot be read.
    [[nodiscard]] static QString javaLauncher();
    [[nodiscard]] static QString javaLauncher(
        const QString &storageDirectory, const QString &operatingSystem);
    // Whether the operating system's description names a Mac, or Windows.
    [[nodiscard]] static bool isMac(const QString &operatingSystem);
    [[nodiscard]] static bool isWindows(const QString &operatingSystem);
};

} // namespace qtx
