#pragma once

#include "sync/update/InstallerPlatform.h"

#include <QStringList>

namespace qtx::test {

// Records what the self-update asks of the operating system; by default a
// desktop that starts programs signed by the demo publisher.
class FakeInstallerPlatform : public InstallerPlatform
{
public:
    bool canStart = true;
    QString signer = QStringLiteral("Zorvik Audits Ltd");
    QString tool;
    mutable QStringList verified;
    QStringList started;
    int exits = 0;

    bool canStartProcesses() const override { return canStart; }
    bool verifySignature(const QString &path, const QString &publisher, QString *error) const override
    {
        verified.append(path);
        if (publisher.isEmpty() || publisher != signer) {
            *error = QStringLiteral("signed by %1").arg(signer);
            return false;
        }
        return true;
    }
    bool startProgram(const QString &path) override
    {
        started.append(path);
        return true;
    }
    void exitApplication() override { ++exits; }
    QString diskImageTool() const override { return tool; }
};

} // namespace qtx::test
