/*
 * Extends the update sync with a previous user name, set after the base setUser(), and a deletion
 * cut-off that is User::initialSyncDate() without a stored last sync.
 */
#include "sync/SwitchSyncClient.h"

namespace qtx {

SwitchSyncClient::SwitchSyncClient(Database &database, const QString &previousUsername, QObject *parent)
    : UpdateSyncClient(database, parent)
    , m_previousUsername(previousUsername)
{ }

void SwitchSyncClient::setUser()
{
    UpdateSyncClient::setUser();
    m_user.previousUser = m_previousUsername;
}

QDateTime SwitchSyncClient::deletionCutOff() const
{
    return m_storedLastSync ? *m_storedLastSync : User::initialSyncDate();
}

} // namespace qtx

#include "moc_SwitchSyncClient.cpp"
