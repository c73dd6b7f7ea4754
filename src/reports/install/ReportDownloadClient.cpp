/*
 * Wraps a ResumableDownloaderClient for a single fetch. downloadGen and downloadJRE differ only in
 * the fixed file name they give start, which makes a temporary folder and hands the downloader a
 * path in it. The listeners set up in the constructor turn the downloader's events into
 * progressChanged and a closing event. m_folder holds the file: it stays after a completed
 * download but is dropped on failure and on cancel.
 */
#include "reports/install/ReportDownloadClient.h"

#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"
#include "reports/install/ReportDownloadClientEvent.h"
#include "sync/DownloadEvent.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.reports.ReportDownloadClient"_s);
    return logger;
}

ResumableDownloaderClient::Policy finalFailures()
{
    return {.maxRetryAttempts = 0, .outsideStorage = true, .emptyIsError = true, .cutIsShortResponse = true};
}
} // namespace

ResumableDownloaderClient::Intervals ReportDownloadClient::defaultIntervals()
{
    return {.stallTimeout = 60000, .idleTimeout = 60000};
}

ReportDownloadClient::ReportDownloadClient(QNetworkAccessManager *network, QObject *parent)
    : ReportDownloadClient(network, defaultIntervals(), parent)
{ }

ReportDownloadClient::ReportDownloadClient(
    QNetworkAccessManager *network, const ResumableDownloaderClient::Intervals &intervals, QObject *parent)
    : QObject(parent)
    , m_downloader(new ResumableDownloaderClient(network, intervals, finalFailures(), this))
{
    EventTarget::listen<DownloadEvent>(
        m_downloader, QString(DownloadEvent::PROGRESS), this, [this](DownloadEvent &event) {
            Q_EMIT progressChanged(qint64(event.progressLevel), qint64(event.progressMax));
        });
    EventTarget::listen<DownloadEvent>(
        m_downloader, QString(DownloadEvent::COMPLETE), this, [this](DownloadEvent &event) {
            // The bytes written serve as the total too, so the bar ends full even if the host
            // named no size: 5000 of 0 is followed by 5000 of 5000.
            Q_EMIT progressChanged(qint64(event.progressLevel), qint64(event.progressLevel));
            ReportDownloadClientEvent complete(
                QString(ReportDownloadClientEvent::COMPLETE), m_folder->filePath(downloadFileName));
            EventTarget::dispatchEvent(this, complete);
        });
    EventTarget::listen<DownloadEvent>(
        m_downloader, QString(DownloadEvent::ERROR), this, [this](DownloadEvent &) { fail(); });
}

ReportDownloadClient::~ReportDownloadClient()
{
    // The downloader is a child object and outlives m_folder, so it has to stop before the folder
    // is deleted under it.
    m_downloader->cancel();
}

void ReportDownloadClient::downloadGen(const QUrl &url)
{
    start(url, QString(GENERATOR_FILE));
}

void ReportDownloadClient::downloadJRE(const QUrl &url)
{
    start(url, QString(RUNTIME_FILE));
}

bool ReportDownloadClient::isDownloading() const
{
    return m_downloader->isDownloading();
}

QString ReportDownloadClient::folder() const
{
    return m_folder ? m_folder->path() : QString();
}

void ReportDownloadClient::start(const QUrl &url, const QString &fileName)
{
    // m_started is not cleared by cancel or a failure, so a new attempt needs a new client. The
    // refused call dispatches no event.
    if (m_started) {
        log().warn(u"A report download client serves one download; {0} is not fetched"_s, fileName);
        return;
    }
    m_started = true;
    // The name follows from what is fetched, whatever the caller named it.
    downloadFileName = fileName;
    Q_EMIT progressChanged(0, 0);
    m_folder = std::make_unique<QTemporaryDir>();
    // This failure is dispatched before downloadGen or downloadJRE returns, so listeners must
    // already be in place.
    if (!m_folder->isValid()) {
        log().error(u"No temporary folder for the download of {0}: {1}"_s, fileName, m_folder->errorString());
        fail();
        return;
    }
    log().info(u"Downloading {0} from {1}"_s, fileName, url.toDisplayString(QUrl::RemoveUserInfo));
    m_downloader->download(url, m_folder->filePath(fileName));
}

void ReportDownloadClient::cancel()
{
    m_downloader->cancel();
    m_folder.reset();
}

void ReportDownloadClient::fail()
{
    // The partial file goes before listeners run; folder() is empty for them.
    m_folder.reset();
    ReportDownloadClientEvent error{QString(ReportDownloadClientEvent::ERROR)};
    EventTarget::dispatchEvent(this, error);
}

} // namespace qtx

#include "moc_ReportDownloadClient.cpp"
