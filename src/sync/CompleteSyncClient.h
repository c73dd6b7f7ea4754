#pragma once

#include "sync/ResumableDownloaderClient.h"
#include "sync/SyncClient.h"

#include <QPointer>
#include <QString>

namespace qtx {

class DownloadEvent;

// The download step of a synchronisation: fetches the server-built database
// into "norvan_sync.db" in resumable segments, and checks that what arrived
// is a whole, sound database before anyone is told it is there. A file that
// fails the check is removed, so a retry starts it anew.
class CompleteSyncClient : public SyncClient
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DOWNLOAD_ERROR{"Error downloading response"};
    static constexpr QLatin1StringView NO_STORAGE_KEY{"SyncNotEnoughStorage"};

    explicit CompleteSyncClient(Database &database, QObject *parent = nullptr);
    ~CompleteSyncClient() override;

    void setFileUrl(const QString &url) { m_fileUrl = url; }
    [[nodiscard]] const QString &fileUrl() const { return m_fileUrl; }
    // The offset at which a retried download resumes; -1 or no number: none.
    void setStartPosition(double position) { m_retryPos = position; }

    // Starts the download; the date is not used.
    void synchronizeDatabase(const std::optional<QDateTime> &lastSync = std::nullopt) override;

    [[nodiscard]] ResumableDownloaderClient *downloader() const { return m_downloader; }

Q_SIGNALS:
    // The file is complete on disk and its check begins.
    void downloaded();

private:
    [[nodiscard]] bool hasResumePosition() const;
    void startDownload();
    void stopListening();
    void onDownloadProgress(const DownloadEvent &event);
    void onDownloadError(const DownloadEvent &event);
    void onDownloadComplete();
    void onChecked(bool ok, const QString &reason);
    // The run's failure; the message replaces the generic one when given.
    void fail(const QVariant &retryPosition, const QString &message = {});

    QString m_fileUrl;
    double m_retryPos = -1;
    QPointer<ResumableDownloaderClient> m_downloader;
};

} // namespace qtx
