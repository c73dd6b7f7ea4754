#include "sync/CompleteSyncClient.h"

#include "database/Database.h"
#include "platform/core/StoragePaths.h"
#include "platform/events/EventTarget.h"
#include "sync/DownloadEvent.h"
#include "sync/ResumableDownloaderClient.h"

#include <QFile>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

QString syncFileName()
{
    return QString(Database::SYNC_FILE);
}

} // namespace

CompleteSyncClient::CompleteSyncClient(QObject *parent)
    : SyncClient(parent)
    , m_downloader(new ResumableDownloaderClient(network(), this))
{ }

CompleteSyncClient::~CompleteSyncClient() = default;

bool CompleteSyncClient::hasResumePosition() const
{
    return !std::isnan(retryPos) && retryPos > 0;
}

void CompleteSyncClient::synchronizeDatabase(const std::optional<QDateTime> &)
{
    const QString path = StoragePaths::filePath(syncFileName());
    if (QFile::exists(path) && !hasResumePosition()) {
        // A download from the first byte never builds on an older file.
        if (!QFile::remove(path)) {
            log().error(u"Could not delete the previous download {0}"_s, path);
            QTimer::singleShot(0, this, [this] { fail(QVariant()); });
            return;
        }
    }
    QTimer::singleShot(0, this, &CompleteSyncClient::startDownload);
}

void CompleteSyncClient::startDownload()
{
    EventTarget::listen<DownloadEvent>(m_downloader, DownloadEvent::PROGRESS, this,
        [this](DownloadEvent &event) { onDownloadProgress(event); });
    EventTarget::listen<DownloadEvent>(
        m_downloader, DownloadEvent::ERROR, this, [this](DownloadEvent &event) { onDownloadError(event); });
    EventTarget::listen<DownloadEvent>(
        m_downloader, DownloadEvent::COMPLETE, this, [this](DownloadEvent &) { onDownloadComplete(); });
    m_downloader->setStartPosition(hasResumePosition() ? retryPos : -1);
    m_downloader->download(QUrl(_fileUrl), syncFileName());
}

void CompleteSyncClient::stopListening()
{
    EventTarget::removeEventListeners(m_downloader, DownloadEvent::PROGRESS, this);
    EventTarget::removeEventListeners(m_downloader, DownloadEvent::ERROR, this);
    EventTarget::removeEventListeners(m_downloader, DownloadEvent::COMPLETE, this);
}

void CompleteSyncClient::onDownloadProgress(const DownloadEvent &event)
{
    dispatchProgress(
        SynchronizationEvent::PROGRESS_CODE_RESPONSE_RECEIVED, event.progressLevel, event.progressMax);
}

void CompleteSyncClient::onDownloadError(const DownloadEvent &event)
{
    stopListening();
    fail(event.errorPosition ? QVariant(*event.errorPosition) : QVariant());
}

void CompleteSyncClient::onDownloadComplete()
{
    stopListening();
    Q_EMIT downloaded();
    // The check reads the whole file; it runs beside the UI thread.
    const QString path = StoragePaths::filePath(syncFileName());
    auto reason = std::make_shared<QString>();
    auto ok = std::make_shared<bool>(false);
    QThread *worker
        = QThread::create([path, reason, ok] { *ok = Database::checkDatabaseFile(path, reason.get()); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, [this, reason, ok] { onChecked(*ok, *reason); });
    worker->start();
}

void CompleteSyncClient::onChecked(bool ok, const QString &reason)
{
    if (ok) {
        dispatchComplete();
        return;
    }
    // Incomplete or damaged: never offered for the swap and never
    // acknowledged. Removing it makes a retry fetch it anew.
    log().error(u"The downloaded database is refused: {0}"_s, reason);
    QFile::remove(StoragePaths::filePath(syncFileName()));
    fail(QVariant(0.0));
}

void CompleteSyncClient::fail(const QVariant &retryPosition)
{
    SynchronizationEvent event = SynchronizationEvent::failed(QString(DOWNLOAD_ERROR));
    event.retryPath = _fileUrl;
    event.retryPosition = retryPosition;
    dispatchEvent(event);
}

} // namespace qtx
