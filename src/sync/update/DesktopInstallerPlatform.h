#pragma once

#include "sync/update/InstallerPlatform.h"

namespace qtx {

// The operating system's own means: the signature tools of macOS
// ("codesign") and Windows (Authenticode through PowerShell). Where no such
// check exists the signature counts as not verified, so nothing unverified
// ever runs.
class DesktopInstallerPlatform : public InstallerPlatform
{
public:
    [[nodiscard]] bool canStartProcesses() const override;
    [[nodiscard]] bool verifySignature(
        const QString &path, const QString &publisher, QString *error) const override;
    [[nodiscard]] bool startProgram(const QString &path) override;
    void exitApplication() override;

    // True when one relative name of a certificate subject ("CN=Acme Ltd,
    // O=Acme Ltd, C=GB") is the common name `publisher` exactly: a signer
    // whose name only begins with ours is someone else.
    [[nodiscard]] static bool subjectNamesPublisher(const QString &subject, const QString &publisher);
};

} // namespace qtx
