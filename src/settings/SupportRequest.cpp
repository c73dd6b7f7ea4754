/*
 * Reads the database and the log on a worker thread and sends them with the comment in one remote
 * call. send() starts the worker and returns; the thread's finished signal brings control back to
 * this object's thread, where sendRead() reports a read failure or makes the call. m_generation
 * tells the newest read from earlier ones, and m_remote the call whose answer still counts.
 */
#include "settings/SupportRequest.h"

#include "database/Database.h"
#include "platform/amf/RemoteFault.h"
#include "platform/amf/RemoteObject.h"
#include "platform/amf/RemoteOperation.h"
#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/log/LogFileTarget.h"
#include "platform/log/Logger.h"
#include "settings/SupportSnapshot.h"

#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.views.ContactSupport"_s);
    return logger;
}
} // namespace

SupportRequest::SupportRequest(Database &db, QUrl syncUrl, QString username, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_syncUrl(std::move(syncUrl))
    , m_username(std::move(username))
{ }

SupportRequest::~SupportRequest() = default;

// Written by the worker and read only after its thread has finished, so it needs no lock.
struct SupportRequest::Files {
    QVariant database; // null: not sent
    QByteArray log;
    // Set when a file could not be read: which one, and why.
    QString unreadable;
    QString error;
};

void SupportRequest::send(const Request &request)
{
    // Only the newest request is followed.
    if (m_remote)
        m_remote->deleteLater();
    // A second send() during the first one's read makes this 2 while the first lambda still holds
    // 1, so the first one's files are dropped without a finished().
    const quint64 generation = ++m_generation;
    // Both paths are settled here, so the worker touches neither m_db nor this object. An empty
    // path tells it to leave the database out.
    const QString liveFile = request.withDatabase ? m_db.liveFilePath() : QString();
    const QString logFile = StoragePaths::filePath(QString(LogFileTarget::LOG_FILE));
    auto files = std::make_shared<Files>();
    QThread *reader = QThread::create([files, liveFile, logFile] {
        if (!liveFile.isEmpty()) {
            const std::optional<QByteArray> bytes = SupportSnapshot::take(liveFile, &files->error);
            if (!bytes) {
                files->unreadable = u"database"_s;
                return;
            }
            files->database = *bytes;
        }
        const std::optional<QByteArray> logBytes = WholeFile::read(logFile, &files->error);
        if (!logBytes) {
            files->unreadable = u"log file"_s;
            return;
        }
        files->log = *logBytes;
    });
    // The thread object is its own context here, so it is freed even if this object is destroyed
    // during the read; the next connection ends with this object.
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    connect(reader, &QThread::finished, this, [this, request, files, generation] {
        if (generation == m_generation)
            sendRead(request, *files);
    });
    reader->start();
}

void SupportRequest::sendRead(const Request &request, const Files &files)
{
    if (!files.unreadable.isEmpty()) {
        log().error(u"ContactSupport: the {0} cannot be read, message={1}"_s, files.unreadable, files.error);
        Q_EMIT finished(false, files.error);
        return;
    }
    auto *remote = new RemoteObject(QString(DESTINATION), this);
    m_remote = remote;
    remote->setEndpoint(m_syncUrl);
    remote->setCredentials(m_username, request.password);
    remote->setRequestTimeout(REQUEST_TIMEOUT_SECONDS);
    if (m_timeoutMsForTesting > 0)
        remote->setRequestTimeoutMsForTesting(m_timeoutMsForTesting);
    RemoteOperation *operation = remote->getOperation(QString(OPERATION));
    connect(operation, &RemoteOperation::result, this, [this, remote](const QVariant &, quint64) {
        // A replaced call lives on until its deleteLater() takes effect and may still answer; that
        // answer is ignored.
        if (m_remote != remote)
            return;
        Q_EMIT finished(true, {});
        // Deleted later, since this runs inside a signal of the remote object's own operation.
        remote->deleteLater();
    });
    connect(operation, &RemoteOperation::fault, this, [this, remote](const RemoteFault &fault, quint64) {
        if (m_remote != remote)
            return;
        log().error(u"ContactSupport: Error contacting support, message={0}"_s, fault.toString());
        Q_EMIT finished(false, fault.faultString);
        remote->deleteLater();
    });
    // Announced before the send, so a listener can connect to the operation before it starts.
    Q_EMIT operationStarted(operation);
    operation->send({m_username, request.comment, files.database, files.log});
}

} // namespace qtx

#include "moc_SupportRequest.cpp"
