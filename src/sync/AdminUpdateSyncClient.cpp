/*
 * Skips the date and sends the auditor's name as the single argument of the remote call.
 */
#include "sync/AdminUpdateSyncClient.h"

namespace qtx {

AdminUpdateSyncClient::AdminUpdateSyncClient(Database &database, QObject *parent)
    : UpdateSyncClient(database, parent)
{ }

void AdminUpdateSyncClient::synchronizeDatabase(const std::optional<QDateTime> &)
{
    sendRemoteObject(m_adminUsername);
}

void AdminUpdateSyncClient::sendRemoteObject(const QVariant &argument)
{
    callRemote({argument});
    // Reported once callRemote returns, without looking at the server's answer.
    dispatchProgress(SynchronizationEvent::PROGRESS_CODE_DATA_SENT);
}

} // namespace qtx

#include "moc_AdminUpdateSyncClient.cpp"
