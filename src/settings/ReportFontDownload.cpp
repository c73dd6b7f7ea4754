#include "settings/ReportFontDownload.h"

#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"
#include "sync/DownloadEvent.h"
#include "sync/ResumableDownloaderClient.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.settings.ReportFontDownload"_s);
    return logger;
}
} // namespace

ReportFontDownload::ReportFontDownload(
    const QUrl &downloadHost, ResumableDownloaderClient *downloader, QObject *parent)
    : QObject(parent)
    , m_source(downloadHost.resolved(QUrl(QString(SOURCE_PATH))))
    , m_downloader(downloader)
{
    m_downloader->setParent(this);
    EventTarget::listen<DownloadEvent>(
        m_downloader, QString(DownloadEvent::PROGRESS), this, [this](DownloadEvent &event) {
            DownloadEvent copy(event);
            EventTarget::dispatchEvent(this, copy);
        });
    EventTarget::listen<DownloadEvent>(
        m_downloader, QString(DownloadEvent::COMPLETE), this, [this](DownloadEvent &) { finish(); });
    EventTarget::listen<DownloadEvent>(
        m_downloader, QString(DownloadEvent::ERROR), this, [this](DownloadEvent &event) {
            m_running = false;
            DownloadEvent copy(event);
            EventTarget::dispatchEvent(this, copy);
        });
}

QString ReportFontDownload::targetPath()
{
    return StoragePaths::filePath(QString(TARGET_FILE));
}

bool ReportFontDownload::isInstalled() const
{
    return QFileInfo(targetPath()).isFile();
}

bool ReportFontDownload::isDownloading() const
{
    return m_running;
}

bool ReportFontDownload::start()
{
    if (m_running)
        return false;
    if (!QDir().mkpath(QFileInfo(targetPath()).absolutePath())) {
        log().error(u"The fonts folder cannot be made"_s);
        DownloadEvent failed{QString(DownloadEvent::ERROR)};
        EventTarget::dispatchEvent(this, failed);
        return false;
    }
    m_running = true;
    m_downloader->setStartPosition(-1);
    m_downloader->download(m_source, QString(PARTIAL_FILE));
    return true;
}

void ReportFontDownload::finish()
{
    m_running = false;
    const QString partial = StoragePaths::filePath(QString(PARTIAL_FILE));
    const QString target = targetPath();
    // An earlier font (or a stale one) gives way only to a complete new one,
    // and in one step, so the font is never missing in between.
    QString reason;
    if (!WholeFile::renameOver(partial, target, &reason)) {
        log().error(u"The downloaded font cannot be put in place: {0}"_s, reason);
        DownloadEvent failed{QString(DownloadEvent::ERROR)};
        EventTarget::dispatchEvent(this, failed);
        return;
    }
    log().info(u"Report font installed"_s);
    DownloadEvent done{QString(DownloadEvent::COMPLETE)};
    EventTarget::dispatchEvent(this, done);
}

} // namespace qtx

#include "moc_ReportFontDownload.cpp"
