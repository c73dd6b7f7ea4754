#include "settings/SupportRequest.h"

#include "database/Database.h"
#include "database/SqliteConnection.h"
#include "platform/amf/RemoteFault.h"
#include "platform/amf/RemoteObject.h"
#include "platform/amf/RemoteOperation.h"
#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/log/LogFileTarget.h"
#include "platform/log/Logger.h"

#include <QDir>
#include <QTemporaryDir>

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

std::optional<QByteArray> SupportRequest::databaseSnapshot(QString *error) const
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        if (error)
            *error = u"no temporary folder for the snapshot"_s;
        return std::nullopt;
    }
    const QString path = folder.filePath(QString(Database::LIVE_FILE));
    if (!m_db.backupTo(path, error))
        return std::nullopt;
    {
        SqliteConnection copy;
        if (!copy.open(path, error) || !copy.execute(u"UPDATE users SET pin = ''"_s, error))
            return std::nullopt;
    }
    return WholeFile::read(path, error);
}

bool SupportRequest::send(const Request &request)
{
    // Only the newest request is followed.
    if (m_remote)
        m_remote->deleteLater();

    QString error;
    QVariant database; // null: not sent
    if (request.withDatabase) {
        const std::optional<QByteArray> bytes = databaseSnapshot(&error);
        if (!bytes) {
            log().error(u"ContactSupport: the database cannot be read, message={0}"_s, error);
            Q_EMIT finished(false, error);
            return false;
        }
        database = *bytes;
    }
    const std::optional<QByteArray> logBytes
        = WholeFile::read(StoragePaths::filePath(QString(LogFileTarget::LOG_FILE)), &error);
    if (!logBytes) {
        log().error(u"ContactSupport: the log file cannot be read, message={0}"_s, error);
        Q_EMIT finished(false, error);
        return false;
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
        if (m_remote != remote)
            return;
        Q_EMIT finished(true, {});
        remote->deleteLater();
    });
    connect(operation, &RemoteOperation::fault, this, [this, remote](const RemoteFault &fault, quint64) {
        if (m_remote != remote)
            return;
        log().error(u"ContactSupport: Error contacting support, message={0}"_s, fault.toString());
        Q_EMIT finished(false, fault.faultString);
        remote->deleteLater();
    });
    operation->send({m_username, request.comment, database, *logBytes});
    return true;
}

} // namespace qtx

#include "moc_SupportRequest.cpp"
