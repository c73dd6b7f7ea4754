/*
 * Lets external tools judge a program's signature and compares the signer they report with the
 * expected publisher; both the validity and the name must pass. verifySignature picks the check by
 * device type and runs it through runTool, which turns a tool's exit code into true or false and
 * hands back its output for the comparison. The calls block the calling thread until the tool ends
 * or its time runs out.
 */
#include "sync/update/DesktopInstallerPlatform.h"

#include "platform/core/ZorvikUtils.h"

#include <QCoreApplication>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// `output` must not be null, while `error` may be; `error` is written only on failure.
bool runTool(const QString &program, const QStringList &arguments, QString *output, QString *error)
{
    QProcess process;
    // codesign prints its signature details on standard error, so both channels are merged into
    // the one that is read.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // False covers a program that could not be started as well as one still running after 60
    // seconds. The error text is taken before kill() can change it.
    if (!process.waitForFinished(60000)) {
        if (error)
            *error = u"%1 did not finish: %2"_s.arg(program, process.errorString());
        process.kill();
        return false;
    }
    *output = QString::fromUtf8(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = u"%1 refused the signature: %2"_s.arg(program, output->trimmed());
        return false;
    }
    return true;
}

} // namespace

bool DesktopInstallerPlatform::canStartProcesses() const
{
    const int device = ZorvikUtils::getDeviceType();
    return device == ZorvikUtils::DEVICE_MAC || device == ZorvikUtils::DEVICE_WIN;
}

bool DesktopInstallerPlatform::verifySignature(
    const QString &path, const QString &publisher, QString *error) const
{
    if (publisher.isEmpty()) {
        if (error)
            *error = u"no publisher identity is configured"_s;
        return false;
    }
    QString output;
    switch (ZorvikUtils::getDeviceType()) {
    case ZorvikUtils::DEVICE_MAC:
        if (!runTool(
                u"/usr/bin/codesign"_s, {u"--verify"_s, u"--deep"_s, u"--strict"_s, path}, &output, error))
            return false;
        // The first call checks the signature itself; this one only displays it, and the verbosity
        // is needed for the Authority lines naming the signers.
        if (!runTool(u"/usr/bin/codesign"_s, {u"-dv"_s, u"--verbose=4"_s, path}, &output, error))
            return false;
        // Whole lines are compared: for the publisher Acme, "Authority=Acme" passes and
        // "Authority=Acme Two" does not.
        if (!output.split(u'\n').contains(u"Authority="_s + publisher)) {
            if (error)
                *error = u"the signer is not %1"_s.arg(publisher);
            return false;
        }
        return true;
    case ZorvikUtils::DEVICE_WIN: {
        QString script = path;
        // Inside a single-quoted PowerShell string a quote is written twice, so O'Neil becomes
        // O''Neil and the path stays one literal.
        script.replace(u"'"_s, u"''"_s);
        // A status other than Valid exits with 2, which runTool reports as failure; otherwise the
        // output is the certificate's subject.
        if (!runTool(u"powershell"_s,
                {u"-NoProfile"_s, u"-Command"_s,
                    u"$s = Get-AuthenticodeSignature -LiteralPath '%1'; "
                    "if ($s.Status -ne 'Valid') { exit 2 }; $s.SignerCertificate.Subject"_s.arg(script)},
                &output, error))
            return false;
        if (!subjectNamesPublisher(output.trimmed(), publisher)) {
            if (error)
                *error = u"the signer is not %1"_s.arg(publisher);
            return false;
        }
        return true;
    }
    default:
        if (error)
            *error = u"this system offers no signature check"_s;
        return false;
    }
}

bool DesktopInstallerPlatform::subjectNamesPublisher(const QString &subject, const QString &publisher)
{
    if (publisher.isEmpty())
        return false;
    // Split at the commas between names; a comma inside a quoted value
    // belongs to the value.
    QStringList names;
    // For CN="Acme, Ltd", O=Acme the first comma falls while `quoted` is true and is kept, the
    // second one splits. The quotes stay in the part and are taken off below.
    QString current;
    bool quoted = false;
    for (const QChar c : subject) {
        if (c == u'"')
            quoted = !quoted;
        if (c == u',' && !quoted) {
            names.append(current.trimmed());
            current.clear();
        } else {
            current.append(c);
        }
    }
    // No comma follows the last name, so the loop leaves it in `current`.
    names.append(current.trimmed());
    for (const QString &name : std::as_const(names)) {
        if (!name.startsWith(u"CN="_s))
            continue;
        QString value = name.mid(3);
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        if (value == publisher)
            return true;
    }
    return false;
}

bool DesktopInstallerPlatform::startProgram(const QString &path)
{
    // Detached, the program keeps running after this application has ended.
    return QProcess::startDetached(path, {});
}

void DesktopInstallerPlatform::exitApplication()
{
    QCoreApplication::exit(0);
}

} // namespace qtx
