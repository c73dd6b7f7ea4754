/*
 * Ties the request to a fresh backup: nothing goes to the server until the backup exists, and a
 * reply becomes one completion event. sendRemoteObject opens the exchange, and handleRemoteResult
 * or handleRemoteFault takes the answer. When the server reports errors, the backup is copied
 * aside before the event goes out, so a listener that hears it can already read keptBackupPath().
 */
#include "sync/UpdateSyncClient.h"

#include "database/Database.h"
#include "platform/core/WholeFile.h"
#include "sync/wire/SyncResponse.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qtx {

UpdateSyncClient::UpdateSyncClient(Database &database, QObject *parent)
    : SyncClient(database, parent)
{ }

void UpdateSyncClient::sendRemoteObject(const QVariant &argument)
{
    log().info(u"Now setting backup table"_s);
    QString error;
    // A failed backup ends the step here: the failure is dispatched and no remote call is made.
    if (!performBackupOperation(&error)) {
        dispatchBackupFailed(error);
        return;
    }
    log().info(u"Backup created"_s);
    callRemote({argument, u"0"_s});
    log().info(u"Data sent"_s);
    dispatchProgress(SynchronizationEvent::PROGRESS_CODE_DATA_SENT);
}

void UpdateSyncClient::handleRemoteResult(const QVariant &result)
{
    log().info(u"Data from server received"_s);
    const SyncResponse response = SyncResponse::fromAmf(result);
    SynchronizationEvent event = SynchronizationEvent::complete();
    event.syncFileUrl = response.fileUrl;
    event.syncFileName = response.fileName;
    event.syncLogSeq = response.logSequence;
    // A subclass whose reportsRequestErrors() is false gets neither the flag in the event nor a
    // kept backup.
    event.syncRequestErrors = reportsRequestErrors() && response.requestErrors;
    if (event.syncRequestErrors)
        keepBackupAside();
    dispatchEvent(event);
}

void UpdateSyncClient::keepBackupAside()
{
    // The backup holds what the server failed to apply; the next run's
    // backup must not overwrite it.
    if (!m_db)
        return;
    const QString source = m_db->backupFilePath();
    // The copy lies beside the backup. The milliseconds, as in 20250307-141502-087, keep the names
    // of runs within one second apart.
    const QString target = QFileInfo(source).dir().filePath(QString(KEPT_BACKUP_PREFIX)
        + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss-zzz"_s) + u".db"_s);
    QString error;
    // A failed copy is only logged: m_keptBackup stays as it was and the completion event still
    // follows.
    if (WholeFile::copy(source, target, &error)) {
        m_keptBackup = target;
        log().warn(u"The server reported errors in the request; the backup is kept as {0}"_s, target);
    } else {
        log().error(u"The server reported errors in the request; the backup could not be kept as {0}: {1}"_s,
            target, error);
    }
}

void UpdateSyncClient::handleRemoteFault(const RemoteFault &fault)
{
    log().error(u"Error from Update sync endpoint, error: {0}"_s, fault.toString());
    SyncClient::handleRemoteFault(fault);
}

} // namespace qtx

#include "moc_UpdateSyncClient.cpp"
