/*
 * Stands in for a Java installation and the report generator, so that code using
 * ScoreGradeReportClient can be run without either. The constructor lays the files out in a
 * temporary directory and fills in options that point at them; after a run, arguments() reads back
 * what the script recorded. The object has to outlive each use of those options, because the
 * directory is deleted with it.
 */
#pragma once

#include "platform/core/ZorvikUtils.h"
#include "scoring/ScoreGradeReportClient.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace qtx::test {

inline const QByteArray generatorBytes("the report generator");

inline QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The storage directory of one client: a fake Java runtime whose executable is
// a shell script that writes its arguments, one a line, into "args.txt" of
// the storage directory and then runs `body`; and the generator's jar.
class FakeRuntime
{
public:
    explicit FakeRuntime(const QString &body, bool mac = false)
    {
        const QString folder
            = mac ? m_dir.filePath(QStringLiteral("macjre")) : m_dir.filePath(QStringLiteral("jre/bin"));
        QDir().mkpath(folder);
        const QString executable
            = QDir(folder).filePath(mac ? QStringLiteral("java") : QStringLiteral("java.exe"));
        QFile script(executable);
        if (script.open(QIODevice::WriteOnly)) {
            // The output file is emptied before the loop, so a second run replaces the arguments
            // of the first. `body` runs last and so decides the exit status, as with `exit 3`.
            script.write("#!/bin/sh\nout=\"" + m_dir.filePath(QStringLiteral("args.txt")).toUtf8()
                + "\"\n: > \"$out\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                + body.toUtf8() + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        if (mac) {
            QFile pointer(m_dir.filePath(QStringLiteral("jre_mac.txt")));
            if (pointer.open(QIODevice::WriteOnly))
                pointer.write(QDir::toNativeSeparators(folder).toUtf8());
        } else {
            QFile readme(m_dir.filePath(QStringLiteral("jre/README.txt")));
            if (readme.open(QIODevice::WriteOnly))
                readme.write("runtime");
        }
        QFile jar(m_dir.filePath(QStringLiteral("ZorvikReportGen.jar")));
        if (jar.open(QIODevice::WriteOnly))
            jar.write(generatorBytes);
        options.storageDirectory = m_dir.path();
        options.operatingSystem = mac ? QStringLiteral("Mac OS X 14.1") : QStringLiteral("Windows 11");
        options.canStartProcesses = true;
        // Taken from the same bytes as the jar, so the digest matches until one of the two is
        // changed.
        options.generatorSha256 = sha256(generatorBytes);
        options.deviceType = mac ? ZorvikUtils::DEVICE_MAC : ZorvikUtils::DEVICE_WIN;
    }

    [[nodiscard]] QString path(const QString &name) const { return m_dir.filePath(name); }
    // The arguments the fake runtime was started with; none when it never ran.
    [[nodiscard]] QStringList arguments() const
    {
        QFile file(path(QStringLiteral("args.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // Each argument ends in a newline, so split() leaves one extra empty string: "a\n\n" gives
        // "a", "", "" and is cut to "a", "", which keeps an empty last argument.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    ScoreGradeReportClient::Options options;

private:
    QTemporaryDir m_dir;
};

} // namespace qtx::test
