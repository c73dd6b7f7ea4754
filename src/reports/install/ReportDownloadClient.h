#pragma once

#include "sync/ResumableDownloaderClient.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QTemporaryDir;

namespace qtx {

// Fetches the report generator or its runtime archive from the download host
// in byte ranges into a temporary folder of its own, never into the storage
// directory: checking and installing the file is its caller's work, so an
// abandoned or failed download leaves what was installed before as it was.
// The folder goes with the client.
//
// A failure is final: an error status, a request that fails before its
// status, a 206 from another offset, a failed write or an empty file end the
// download at once, and a stall or short range is asked for again at most a
// few times in a row without a new byte. Ends with exactly one
// ReportDownloadClientEvent, dispatched on this object (EventTarget). One
// instance serves one download.
class ReportDownloadClient : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView GENERATOR_FILE{"ZorvikReportGen.jar"};
    static constexpr QLatin1StringView RUNTIME_FILE{"jre.zip"};

    // A response that sends nothing for this long is asked for again; a
    // request that has no answer at all ends after as long.
    static ResumableDownloaderClient::Intervals defaultIntervals();

    explicit ReportDownloadClient(QNetworkAccessManager *network, QObject *parent = nullptr);
    ReportDownloadClient(QNetworkAccessManager *network,
        const ResumableDownloaderClient::Intervals &intervals, QObject *parent = nullptr);
    ~ReportDownloadClient() override;

    // The name of the file being fetched, for the log.
    QString downloadFileName;

    void downloadGen(const QUrl &url);
    void downloadJRE(const QUrl &url);
    // Stops the download and removes its folder; no event follows.
    void cancel();

    [[nodiscard]] bool isDownloading() const;
    // The temporary folder of the download; empty before it starts and once it is gone.
    [[nodiscard]] QString folder() const;

Q_SIGNALS:
    // Bytes written so far, of the file's size (0 until the host has named it).
    void progressChanged(qint64 written, qint64 total);

private:
    void start(const QUrl &url, const QString &fileName);
    void fail();

    ResumableDownloaderClient *m_downloader;
    std::unique_ptr<QTemporaryDir> m_folder;
    bool m_started = false;
};

} // namespace qtx
