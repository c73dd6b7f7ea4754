#include "sync/CompleteSyncClient.h"

#include "database/Database.h"
#include "database/SqliteFile.h"
#include "platform/core/StoragePaths.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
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

CompleteSyncClient::CompleteSyncClient(Database &database, QObject *parent)
    : SyncClient(database, parent)
    , m_downloader(new ResumableDownloaderClient(network(), this))
{ }

CompleteSyncClient::~CompleteSyncClient() = default;

bool CompleteSyncClient::hasResumePosition() const
{
    return !std::isnan(m_retryPos) && m_retryPos > 0;
}

void CompleteSyncClient::synchronizeDatabase(const std::optional<QDateTime> &)
{
    const QString path = StoragePaths::filePath(syncFileName());
    // A journal beside a download is a stranger's (left by a crash while the
    // user row was written into an earlier one): played back, it would turn
    // the new file into something else. A download from the first byte never
    // builds on an older file either.
    QString error;
    const bool cleared = hasResumePosition() ? SqliteFile::removeJournal(path, &error)
                                             : SqliteFile::removeFile(path, &error);
    if (!cleared) {
        log().error(u"Could not delete the previous download: {0}"_s, error);
        QTimer::singleShot(0, this, [this] { fail(QVariant()); });
        return;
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
    m_downloader->setStartPosition(hasResumePosition() ? m_retryPos : -1);
    m_downloader->download(QUrl(m_fileUrl), syncFileName());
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
    fail(event.errorPosition ? QVariant(*event.errorPosition) : QVariant(),
        event.outOfStorage ? ResourceManager::instance().getString(QString(NO_STORAGE_KEY)) : QString());
}

void CompleteSyncClient::onDownloadComplete()
{
    stopListening();
    Q_EMIT downloaded();
    // The check reads the whole file; it runs beside the UI thread.
    const QString path = StoragePaths::filePath(syncFileName());
    auto reason = std::make_shared<QString>();
    auto ok = std::make_shared<bool>(false);
    // The file just written has no journal of its own; it is judged alone.
    if (!SqliteFile::removeJournal(path, reason.get())) {
        onChecked(false, *reason);
        return;
    }
    QThread *worker
        = QThread::create([path, reason, ok] { *ok = SqliteFile::checkDatabaseFile(path, reason.get()); });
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
    SqliteFile::removeFile(StoragePaths::filePath(syncFileName()));
    fail(QVariant(0.0));
}

void CompleteSyncClient::fail(const QVariant &retryPosition, const QString &message)
{
    SynchronizationEvent event
        = SynchronizationEvent::failed(message.isEmpty() ? QString(DOWNLOAD_ERROR) : message);
    event.retryPath = m_fileUrl;
    event.retryPosition = retryPosition;
    dispatchEvent(event);
}

} // namespace qtx

#include "moc_CompleteSyncClient.cpp"
