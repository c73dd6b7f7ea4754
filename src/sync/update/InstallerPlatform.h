#pragma once

#include <QString>

namespace qtx {

// What the self-update needs of the operating system to start a downloaded
// installer: whether native programs can be started at all, the check of a
// program's code signature, starting it, and ending this application. The
// desktop has DesktopInstallerPlatform; tests hand in a recording fake.
class InstallerPlatform
{
public:
    virtual ~InstallerPlatform() = default;

    [[nodiscard]] virtual bool canStartProcesses() const = 0;
    // True only when the program (on macOS the bundle) carries a valid
    // signature whose signer is `publisher`.
    [[nodiscard]] virtual bool verifySignature(
        const QString &path, const QString &publisher, QString *error) const = 0;
    [[nodiscard]] virtual bool startProgram(const QString &path) = 0;
    virtual void exitApplication() = 0;
    // The disk-image tool that mounts an installer image on macOS.
    [[nodiscard]] virtual QString diskImageTool() const { return QStringLiteral("/usr/bin/hdiutil"); }
};

} // namespace qtx
