#include "sync/ResumableDownloaderClient.h"

#include "platform/core/StorageError.h"
#include "platform/core/StoragePaths.h"
#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"
#include "platform/net/NetworkAccess.h"
#include "sync/DownloadEvent.h"
#include "sync/ServiceMonitor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.norvan.sync.ResumableDownloaderClient"_s);
    return logger;
}

// "bytes a-b/total", "bytes */total" or with "*" as total.
struct ContentRange {
    std::optional<qint64> first;
    std::optional<qint64> last;
    std::optional<qint64> total;
};

std::optional<ContentRange> parseContentRange(const QByteArray &header)
{
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes "))
        return std::nullopt;
    const QByteArray rangeSet = value.mid(6).trimmed();
    const qsizetype slash = rangeSet.lastIndexOf('/');
    if (slash < 0)
        return std::nullopt;
    ContentRange range;
    bool ok = false;
    const QByteArray totalText = rangeSet.mid(slash + 1).trimmed();
    if (totalText != "*") {
        const qint64 total = totalText.toLongLong(&ok);
        if (ok && total >= 0)
            range.total = total;
    }
    const QByteArray span = rangeSet.left(slash).trimmed();
    if (span != "*") {
        const qsizetype dash = span.indexOf('-');
        if (dash <= 0)
            return std::nullopt;
        bool firstOk = false;
        bool lastOk = false;
        const qint64 first = span.left(dash).toLongLong(&firstOk);
        const qint64 last = span.mid(dash + 1).toLongLong(&lastOk);
        if (!firstOk || !lastOk || first < 0 || last < first)
            return std::nullopt;
        range.first = first;
        range.last = last;
    }
    return range;
}

// Each part of the relative path must be a plain name, so the file stays
// inside the storage directory whatever the caller passes.
bool isSafeRelativePath(const QString &fileName)
{
    const QStringList parts = fileName.split(u'/');
    for (const QString &part : parts) {
        if (!StoragePaths::isSafeFileName(part))
            return false;
    }
    return !parts.isEmpty();
}

} // namespace

ResumableDownloaderClient::ResumableDownloaderClient(QNetworkAccessManager *network, QObject *parent)
    : ResumableDownloaderClient(network, Intervals{}, parent)
{ }

ResumableDownloaderClient::ResumableDownloaderClient(
    QNetworkAccessManager *network, const Intervals &intervals, QObject *parent)
    : ResumableDownloaderClient(network, intervals, Policy{}, parent)
{ }

ResumableDownloaderClient::ResumableDownloaderClient(
    QNetworkAccessManager *network, const Intervals &intervals, const Policy &policy, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_intervals(intervals)
    , m_policy(policy)
{
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(m_intervals.stallTimeout);
    connect(&m_stallTimer, &QTimer::timeout, this, &ResumableDownloaderClient::onStall);
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &ResumableDownloaderClient::sendRequest);
}

ResumableDownloaderClient::~ResumableDownloaderClient()
{
    closeEverything();
}

void ResumableDownloaderClient::download(const QUrl &url, const QString &fileName)
{
    if (m_active) {
        log().warn(u"Download of {0} refused: another download is still running"_s, fileName);
        return;
    }
    m_url = url;
    m_fileName = fileName;
    m_active = true;
    m_retryAttempts = 0;
    m_stallsWithoutProgress = 0;
    m_shortResponses = 0;
    m_fileSize = 0;
    m_totalKnown = false;
    m_sessionLoaded = 0;

    if (m_policy.outsideStorage) {
        if (!QDir::isAbsolutePath(fileName)) {
            failWriting(u"the file name %1 is not an absolute path"_s.arg(fileName));
            return;
        }
        m_filePath = QDir::cleanPath(fileName);
    } else if (!isSafeRelativePath(fileName)) {
        failWriting(u"the file name %1 leaves the storage directory"_s.arg(fileName));
        return;
    } else {
        m_filePath = StoragePaths::filePath(fileName);
    }
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        failWriting(u"cannot create the folder %1"_s.arg(folder));
        return;
    }

    if (QNetworkInformation *info = QNetworkInformation::instance()) {
        m_networkWatch = connect(info, &QNetworkInformation::reachabilityChanged, this,
            &ResumableDownloaderClient::handleNetworkChange);
    }

    m_resuming = std::isfinite(m_startPosition) && m_startPosition >= 0;
    qint64 start = m_resuming ? static_cast<qint64>(m_startPosition) : 0;
    const QFileInfo existing(m_filePath);
    const qint64 existingSize = existing.exists() ? existing.size() : 0;
    if (start > existingSize) {
        // Seeking past the end would leave a hole of zero bytes in the file;
        // what is there is all that can be continued.
        log().info(
            u"Resume position {0} beyond the {1} bytes on disk, resuming from there"_s, start, existingSize);
        start = existingSize;
    }
    m_offset = start;
    m_recoverPosition = start;
    m_position = start;
    sendRequest();
}

void ResumableDownloaderClient::sendRequest()
{
    if (!m_active)
        return;
    QNetworkRequest request(m_url);
    // The last byte of a range is inclusive, and each next offset is the file
    // position, so no byte is lost or written twice.
    request.setRawHeader("range",
        "bytes=" + QByteArray::number(m_offset) + '-' + QByteArray::number(m_offset + SegmentLength));
    // A compressed answer would make the ranges count bytes we never see.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(m_intervals.idleTimeout);
    // Certificates are checked as for every request: a private CA comes only
    // from the setting that names its file.
    NetworkAccess::prepare(request);
    m_request = request;

    m_statusSeen = false;
    m_failure.clear();
    m_wholeFile = false;
    m_wholeLength = -1;
    m_endReached = false;
    m_sessionLoaded = 0;
    m_sessionTotal = -1;
    m_requestedLength = SegmentLength + 1;

    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { onResponseStatus(reply); });
    // readyRead, not downloadProgress: the latter is throttled by the network
    // layer and would let the stall timer run out while bytes are arriving.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { onProgress(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
}

void ResumableDownloaderClient::onResponseStatus(QNetworkReply *reply)
{
    if (reply != m_reply || m_statusSeen)
        return;
    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusValue.isValid())
        return;
    m_statusSeen = true;
    m_stallTimer.start();
    const int status = statusValue.toInt();

    const QByteArray rangeHeader = reply->rawHeader("Content-Range");
    const std::optional<ContentRange> range
        = reply->hasRawHeader("Content-Range") ? parseContentRange(rangeHeader) : std::nullopt;
    if (range && range->total) {
        m_fileSize = *range->total;
        m_totalKnown = true;
    }

    if (status == 416 && range && range->total && m_offset >= *range->total) {
        // Asked for the bytes after the end of a file that is already whole
        // (an empty file, or a resume from its very end).
        m_endReached = true;
        return;
    }
    // A failed answer is dealt with when it has finished: aborting a reply that
    // carries an error status confuses the network layer.
    if (status != 200 && status != 206) {
        m_failure = u"Error downloading file, status=%1"_s.arg(status);
        return;
    }
    if (status == 206 && (!range || !range->first || *range->first != m_offset)) {
        // Bytes from anywhere else than the offset would land in the wrong place.
        m_failure = u"Error downloading file, status=%1 Content-Range=%2"_s.arg(status).arg(
            QString::fromLatin1(rangeHeader));
        return;
    }

    if (status == 200) {
        // The server ignored the range: the body is the whole file from its first
        // byte, so it is written from the start whatever was asked for.
        m_wholeFile = true;
        m_offset = 0;
        m_recoverPosition = 0;
        m_position = 0;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        m_sessionTotal = length.isValid() ? length.toLongLong() : -1;
        m_wholeLength = m_sessionTotal;
    } else {
        m_sessionTotal = *range->last - *range->first + 1;
    }

    if (!openFile())
        return;
    if (m_wholeFile && !m_file->resize(0))
        failWriting(*m_file);
}

bool ResumableDownloaderClient::openFile()
{
    if (!m_file) {
        auto file = std::make_unique<QFile>(m_filePath);
        // A resume keeps the bytes already there; a fresh download starts empty.
        const QIODevice::OpenMode mode
            = (m_resuming ? QIODevice::ReadWrite : (QIODevice::WriteOnly | QIODevice::Truncate))
            // Unbuffered, a failed write is seen where it happens, with the system's reason.
            | QIODevice::Unbuffered;
        if (!file->open(mode)) {
            failWriting(*file);
            return false;
        }
        m_file = std::move(file);
    }
    if (m_file->pos() != m_position && !m_file->seek(m_position)) {
        failWriting(*m_file);
        return false;
    }
    return true;
}

void ResumableDownloaderClient::onProgress(QNetworkReply *reply)
{
    if (reply != m_reply || !m_statusSeen || m_endReached || !m_failure.isEmpty())
        return;
    m_stallTimer.start();
    m_sessionLoaded = m_position - m_recoverPosition + reply->bytesAvailable();
    if (m_sessionLoaded > 0)
        m_stallsWithoutProgress = 0;
    if (reply->bytesAvailable() > WriteBatchSize) {
        if (!writeAvailable())
            return;
        dispatchProgress();
    }
}

bool ResumableDownloaderClient::writeAvailable()
{
    const QByteArray bytes = m_reply->readAll();
    if (bytes.isEmpty())
        return true;
    if (m_file->write(bytes) != bytes.size()) {
        failWriting(*m_file);
        return false;
    }
    m_position += bytes.size();
    return true;
}

void ResumableDownloaderClient::onFinished(QNetworkReply *reply)
{
    if (reply != m_reply)
        return;
    m_stallTimer.stop();

    if (!m_statusSeen) {
        onResponseStatus(reply);
        if (reply != m_reply)
            return;
    }
    if (reply->error() != QNetworkReply::NoError && !m_endReached && m_failure.isEmpty()) {
        log().info(u"IO error downloading response, status={0}"_s, reply->errorString());
        if (m_policy.cutIsShortResponse && m_statusSeen && m_file) {
            // The answer began well and was cut: what came is kept as a short
            // answer would be, and the segment is asked for again.
            if (!writeAvailable())
                return;
            if (++m_shortResponses >= MaxShortResponses) {
                abandonRequest();
                failWithPosition();
                return;
            }
            repeatSegment();
            return;
        }
        failRequest();
        return;
    }
    if (!m_failure.isEmpty()) {
        log().error(m_failure);
        failRequest();
        return;
    }
    if (!m_statusSeen) {
        log().info(u"IO error downloading response, status=no status received"_s);
        failRequest();
        return;
    }
    if (m_endReached) {
        abandonRequest();
        complete();
        return;
    }
    if (!writeAvailable())
        return;

    const qint64 delivered = m_position - m_recoverPosition;
    if (m_sessionTotal >= 0 && delivered < m_sessionTotal) {
        log().info(u"Short response: {0} of {1} bytes, re-download segment"_s, delivered, m_sessionTotal);
        if (++m_shortResponses >= MaxShortResponses) {
            // A server that keeps cutting the same segment short would otherwise
            // be asked forever.
            abandonRequest();
            failWithPosition();
            return;
        }
        repeatSegment();
        return;
    }
    m_shortResponses = 0;
    m_recoverPosition = m_position;
    m_offset = m_position;

    // With the total unknown ("*"), only a segment that came back shorter than
    // asked for shows that the end of the file was reached.
    const bool done = m_wholeFile || (m_totalKnown ? m_offset >= m_fileSize : delivered < m_requestedLength);
    abandonRequest();
    if (done)
        complete();
    else
        sendRequest();
}

void ResumableDownloaderClient::failRequest()
{
    ++m_retryAttempts;
    if (m_retryAttempts > m_policy.maxRetryAttempts) {
        abandonRequest();
        failWithPosition();
        return;
    }
    log().info(u"Retry attempt: {0}"_s, m_retryAttempts);
    repeatSegment(m_intervals.retryDelay);
}

void ResumableDownloaderClient::repeatSegment(int delay)
{
    abandonRequest();
    m_position = m_recoverPosition;
    m_offset = m_recoverPosition;
    if (delay > 0)
        m_retryTimer.start(delay);
    else
        sendRequest();
}

void ResumableDownloaderClient::onStall()
{
    if (!m_active)
        return;
    log().info(u"Download stall timer engaged, re-download segment"_s);
    // A stall after some bytes still made progress; only silent ones count.
    m_stallsWithoutProgress = m_sessionLoaded > 0 ? 0 : m_stallsWithoutProgress + 1;
    if (m_stallsWithoutProgress >= MaxStallsWithoutProgress) {
        // Bytes have not arrived over several stalls in a row: the service is not
        // coming back within this download, and the caller can resume later.
        abandonRequest();
        failWithPosition();
        return;
    }
    repeatSegment();
}

void ResumableDownloaderClient::handleNetworkChange()
{
    if (!m_active)
        return;
    log().info(u"Network status change detected"_s);
    stopMonitor();
    auto *monitor = new ServiceMonitor(m_network, m_request, this);
    monitor->setAcceptableStatuses({200, 206});
    monitor->setPollInterval(m_intervals.availabilityPoll);
    monitor->setRequestTimeout(m_intervals.idleTimeout);
    connect(monitor, &ServiceMonitor::statusChanged, this, &ResumableDownloaderClient::onAvailability);
    m_monitor = monitor;
    monitor->start();
}

void ResumableDownloaderClient::onAvailability(bool available)
{
    stopMonitor();
    if (!available && m_active) {
        log().info(u"Service unavailable after a network change"_s);
        abandonRequest();
        failWithPosition();
    }
}

void ResumableDownloaderClient::stopMonitor()
{
    if (ServiceMonitor *monitor = m_monitor) {
        m_monitor = nullptr;
        monitor->stop();
        // Later: the monitor may be reporting to us right now.
        monitor->deleteLater();
    }
}

void ResumableDownloaderClient::abandonRequest()
{
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void ResumableDownloaderClient::cancel()
{
    if (m_active)
        log().info(u"Download of {0} cancelled"_s, m_fileName);
    closeEverything();
}

void ResumableDownloaderClient::complete()
{
    if (m_policy.emptyIsError && m_position == 0) {
        failEmpty();
        return;
    }
    if (!m_file && !openFile())
        return;
    // A resume over a longer stale file must not leave its tail behind.
    if (m_file->size() > m_position && !m_file->resize(m_position)) {
        failWriting(*m_file);
        return;
    }
    if (!m_file->flush()) {
        failWriting(*m_file);
        return;
    }
    const qint64 written = m_position;
    // What the host said the file holds: its Content-Range total, or the
    // length of a whole-file answer.
    const qint64 announced = m_totalKnown ? m_fileSize : qMax<qint64>(0, m_wholeLength);
    closeEverything();
    DownloadEvent event(DownloadEvent::COMPLETE);
    event.progressLevel = static_cast<double>(written);
    event.progressMax = static_cast<double>(announced);
    EventTarget::dispatchEvent(this, event);
}

void ResumableDownloaderClient::failWithPosition()
{
    const double position = static_cast<double>(m_recoverPosition);
    closeEverything();
    DownloadEvent event(DownloadEvent::ERROR);
    event.errorPosition = position;
    EventTarget::dispatchEvent(this, event);
}

void ResumableDownloaderClient::failEmpty()
{
    log().error(u"Error downloading file, the host sent no byte of {0}"_s, m_fileName);
    closeEverything();
    DownloadEvent event(DownloadEvent::ERROR);
    EventTarget::dispatchEvent(this, event);
}

void ResumableDownloaderClient::failWriting(const QFileDevice &file)
{
    const bool outOfStorage = StorageError::lastWriteWasOutOfStorage(file);
    failWriting(StorageError::describe(outOfStorage, file.errorString()), outOfStorage);
}

void ResumableDownloaderClient::failWriting(const QString &reason, bool outOfStorage)
{
    log().error(u"Error writing downloaded response trace={0}"_s, reason);
    closeEverything();
    DownloadEvent event(DownloadEvent::ERROR);
    event.outOfStorage = outOfStorage;
    EventTarget::dispatchEvent(this, event);
}

void ResumableDownloaderClient::dispatchProgress()
{
    DownloadEvent event(DownloadEvent::PROGRESS);
    event.progressLevel = static_cast<double>(m_position);
    event.progressMax = static_cast<double>(m_fileSize);
    EventTarget::dispatchEvent(this, event);
}

void ResumableDownloaderClient::closeEverything()
{
    abandonRequest();
    m_stallTimer.stop();
    m_retryTimer.stop();
    stopMonitor();
    if (m_networkWatch)
        disconnect(m_networkWatch);
    m_file.reset();
    m_active = false;
}

} // namespace qtx

#include "moc_ResumableDownloaderClient.cpp"
