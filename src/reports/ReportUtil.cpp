/*
 * Hands a report file to the viewer client, or on iOS copies it to the documents directory when
 * there is no client, and works out from files in the storage directory where Java is and whether
 * the generator is installed. The copy runs on a thread of its own and is finished off on the
 * application object's thread, so it needs a running event loop. The overloads that take an
 * operating system hold the logic; the ones without it pass in the running system's description.
 */
#include "reports/ReportUtil.h"

#include "platform/core/NativeServices.h"
#include "platform/core/RuntimeInfo.h"
#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/log/Logger.h"
#include "reports/PDFOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

const Logger &log()
{
    static const Logger logger(u"org.qtx.util.ReportUtil"_s);
    return logger;
}

bool isIOS()
{
    return ZorvikUtils::getDeviceType() == ZorvikUtils::DEVICE_IOS;
}

} // namespace

bool ReportUtil::openReport(const QString &file)
{
    if (isIOS())
        NativeServices::excludeFromBackup(file);
    // The cast below gives null both for a missing client and for one of another type, so both
    // take the fallback. The client lives only until this function returns.
    const std::unique_ptr<QObject> client = NativeServices::createComponent(QString(PDFOpener::FULL_NAME));
    if (auto *opener = qobject_cast<PDFOpener *>(client.get()))
        return opener->open(QDir::toNativeSeparators(file));
    // Does nothing off iOS. On iOS the copy may still be running when false is returned.
    openPDFOnIOS(file);
    return false;
}

bool ReportUtil::openInViewer(const QString &file)
{
    const std::unique_ptr<QObject> client = NativeServices::createComponent(QString(PDFOpener::FULL_NAME));
    auto *opener = qobject_cast<PDFOpener *>(client.get());
    return opener && opener->open(QDir::toNativeSeparators(file));
}

void ReportUtil::openPDFOnIOS(const QString &file)
{
    if (!isIOS())
        return;
    // Repeated here because this function can also be called directly, without openReport().
    NativeServices::excludeFromBackup(file);
    const QString copy = QDir(NativeServices::documentsDirectory()).filePath(QFileInfo(file).fileName());
    // Shared by the two lambdas, which outlive this call. The worker writes it and the handler
    // reads it only after the thread has finished, so no lock is needed; empty means the copy
    // succeeded.
    auto result = std::make_shared<QString>();
    QThread *worker = QThread::create([file, copy, result] {
        QString error;
        // The fallback text keeps a failure without a message from looking like success.
        if (!WholeFile::copy(file, copy, &error))
            *result = error.isEmpty() ? u"the copy failed"_s : error;
    });
    // The application object as context makes the handler run on its thread instead of the
    // worker's.
    QObject::connect(worker, &QThread::finished, QCoreApplication::instance(), [worker, file, copy, result] {
        worker->deleteLater();
        if (!result->isEmpty()) {
            log().warn(
                u"openPDFOnIOS:the report could not be copied to the documents. message={0}"_s, *result);
            return;
        }
        NativeServices::excludeFromBackup(file);
        // The copy can be marked only now, when it exists.
        NativeServices::excludeFromBackup(copy);
    });
    worker->start();
}

bool ReportUtil::isReportingInstalled()
{
    return isReportingInstalledOn(RuntimeInfo::deviceOS());
}

bool ReportUtil::isReportingInstalledOn(const QString &operatingSystem)
{
    if (isMac(operatingSystem)) {
        // With "/opt/jre/bin" as its text, the file looked for is "/opt/jre/bin/java".
        const auto folder = WholeFile::read(StoragePaths::filePath(u"jre_mac.txt"_s));
        // The file's whole text is the folder: a trailing line break makes it another folder.
        if (!folder || !QFileInfo::exists(QDir(QString::fromUtf8(*folder)).filePath(u"java"_s)))
            return false;
    } else if (!QFileInfo::exists(StoragePaths::filePath(u"jre/README.txt"_s))) {
        return false;
    }
    // The generator is required on every system, whichever way the runtime was found.
    return QFileInfo::exists(StoragePaths::filePath(u"ZorvikReportGen.jar"_s));
}

bool ReportUtil::isMac(const QString &operatingSystem)
{
    return operatingSystem.contains(u"mac"_s, Qt::CaseInsensitive);
}

bool ReportUtil::isWindows(const QString &operatingSystem)
{
    return operatingSystem.contains(u"windows"_s, Qt::CaseInsensitive);
}

QString ReportUtil::javaLauncher()
{
    return javaLauncher(StoragePaths::storageDirectory(), RuntimeInfo::deviceOS());
}

QString ReportUtil::javaLauncher(const QString &storageDirectory, const QString &operatingSystem)
{
    // Only builds the path: apart from reading jre_mac.txt, it does not look whether the launcher
    // exists.
    const QDir storage(storageDirectory);
    if (isMac(operatingSystem)) {
        const auto folder = WholeFile::read(storage.filePath(u"jre_mac.txt"_s));
        // An empty folder name would give a "java" relative to the working directory, so it counts
        // as no launcher.
        if (!folder || folder->isEmpty())
            return {};
        // The whole text is the folder: a line break after it names another one.
        return QDir(QString::fromUtf8(*folder)).filePath(u"java"_s);
    }
    return storage.filePath(isWindows(operatingSystem) ? u"jre/bin/java.exe"_s : u"jre/bin/java"_s);
}

} // namespace qtx
