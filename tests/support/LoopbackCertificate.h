#pragma once

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace qtx::test {

// A self-signed certificate for 127.0.0.1 and its key, made by openssl in a
// folder, for tests of TLS over loopback.
struct LoopbackCertificate {
    QString certificateFile;
    QString keyFile;

    [[nodiscard]] static QString openssl()
    {
        return QStandardPaths::findExecutable(QStringLiteral("openssl"));
    }

    // False, with openssl's complaint, when the pair could not be made.
    [[nodiscard]] bool make(const QString &folder, QString *error)
    {
        certificateFile = QDir(folder).filePath(QStringLiteral("cert.pem"));
        keyFile = QDir(folder).filePath(QStringLiteral("key.pem"));
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(openssl(),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), certificateFile});
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            *error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(process.readAll());
            return false;
        }
        return true;
    }
};

} // namespace qtx::test
