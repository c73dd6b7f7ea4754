#pragma once

#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

class QFileDevice;

namespace qtx {

class ServiceMonitor;

// Fetches one file over HTTP into the application storage directory in
// byte-range segments, and survives what mobile networks do to long
// transfers: a stalled segment is asked for again, failed requests are
// retried a bounded number of times, a network change is checked at once,
// and a final failure names the offset from which a later download resumes
// into the same partial file.
//
// Reports through DownloadEvent, dispatched on this object (EventTarget):
// "DownloadProgress" while bytes are written, then exactly one of
// "DownloadComplete" or "DownloadError" per download() call.
class ResumableDownloaderClient : public QObject
{
    Q_OBJECT

public:
    // Added to the offset to form the last byte of a range; the last byte is
    // inclusive, so a full segment holds one byte more than this.
    static constexpr qint64 SegmentLength = 3145728;
    // Received bytes are written in batches of more than this.
    static constexpr qint64 WriteBatchSize = 51200;
    // Failed requests tolerated over the whole download.
    static constexpr int MaxRetryAttempts = 5;
    // Stalls in a row without a single byte arriving before the download gives up.
    static constexpr int MaxStallsWithoutProgress = 5;
    // Short answers in a row for one segment before the download gives up.
    static constexpr int MaxShortResponses = 5;

    struct Intervals {
        int stallTimeout = 20000; // no status or data for this long: ask for the segment again
        int idleTimeout = 30000; // the request's own transfer time-out, counted as a failure
        int availabilityPoll = 200; // polling of the service after a network change
        int retryDelay = 0; // pause before a failed request is sent again
    };

    // What a caller that cannot resume later wants of a failure.
    struct Policy {
        // Failed requests (an error status, an input/output or security
        // error) tolerated over the whole download; 0: the first one ends it.
        int maxRetryAttempts = MaxRetryAttempts;
        // The file name is an absolute path, outside the storage directory.
        bool outsideStorage = false;
        // A download that brings no byte at all fails.
        bool emptyIsError = false;
        // A connection cut after the status counts as a short answer, so the
        // segment is asked for again rather than the request failing.
        bool cutIsShortResponse = false;
    };

    explicit ResumableDownloaderClient(QNetworkAccessManager *network, QObject *parent = nullptr);
    ResumableDownloaderClient(
        QNetworkAccessManager *network, const Intervals &intervals, QObject *parent = nullptr);
    ResumableDownloaderClient(QNetworkAccessManager *network, const Intervals &intervals,
        const Policy &policy, QObject *parent = nullptr);
    ~ResumableDownloaderClient() override;

    // The byte offset at which the next download() resumes the existing file.
    // -1 (the default) or a value that is not a number means a fresh download.
    void setStartPosition(double position) { m_startPosition = position; }

    // Starts fetching `url` into `fileName`, a path relative to the storage
    // directory that may name sub-folders ("fonts/arunicode.ttf") but never
    // leaves it (an absolute path under a policy with outsideStorage). One
    // transfer at a time: a call while one runs is refused.
    void download(const QUrl &url, const QString &fileName);
    // Stops the download in progress and closes its file; no event follows.
    void cancel();

    [[nodiscard]] bool isDownloading() const { return m_active; }

    // The runtime's network-change notification lands here (wired to
    // QNetworkInformation when the application has loaded a backend); during
    // a download it checks at once whether the service is still reachable.
    void handleNetworkChange();

private:
    void sendRequest();
    void onResponseStatus(QNetworkReply *reply);
    void onProgress(QNetworkReply *reply);
    void onFinished(QNetworkReply *reply);
    void onStall();
    void onAvailability(bool available);

    [[nodiscard]] bool openFile();
    [[nodiscard]] bool writeAvailable();
    void failRequest();
    void repeatSegment(int delay = 0);
    void stopMonitor();
    void abandonRequest();
    void complete();
    void failWithPosition();
    void failEmpty();
    void failWriting(const QString &reason, bool outOfStorage = false);
    // The file's last failed operation, told apart when the file could not grow.
    void failWriting(const QFileDevice &file);
    void closeEverything();
    void dispatchProgress();

    QNetworkAccessManager *m_network;
    Intervals m_intervals;
    Policy m_policy;

    QUrl m_url;
    QString m_fileName;
    QString m_filePath;
    double m_startPosition = -1;
    bool m_resuming = false;

    qint64 m_offset = 0;
    qint64 m_recoverPosition = 0;
    qint64 m_position = 0;
    qint64 m_fileSize = 0;
    bool m_totalKnown = false;
    int m_retryAttempts = 0;
    int m_stallsWithoutProgress = 0;
    int m_shortResponses = 0;

    // The response in progress.
    QNetworkRequest m_request;
    QPointer<QNetworkReply> m_reply;
    bool m_statusSeen = false;
    QString m_failure; // why the answer is unusable, logged when it has finished
    bool m_wholeFile = false; // 200: the body is the file from its first byte
    qint64 m_wholeLength = -1; // its Content-Length; -1: none
    bool m_endReached = false; // 416 at the end of a file already complete
    qint64 m_sessionLoaded = 0;
    qint64 m_sessionTotal = -1; // -1: the response did not say
    qint64 m_requestedLength = 0;

    std::unique_ptr<QFile> m_file;
    QTimer m_stallTimer;
    QTimer m_retryTimer;
    QPointer<ServiceMonitor> m_monitor;
    QMetaObject::Connection m_networkWatch;
    bool m_active = false;
};

} // namespace qtx
