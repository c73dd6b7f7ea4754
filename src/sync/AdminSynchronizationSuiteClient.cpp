/*
 * Starts an administrator's run by handing the base class a request client that carries only the
 * auditor's name; runRequest takes over from there.
 */
#include "sync/AdminSynchronizationSuiteClient.h"

#include "sync/AdminUpdateSyncClient.h"

using namespace Qt::StringLiterals;

namespace qtx {

AdminSynchronizationSuiteClient::AdminSynchronizationSuiteClient(Database &database, QObject *parent)
    : SynchronizationSuiteClient(database, parent)
{ }

void AdminSynchronizationSuiteClient::synchronize(const std::optional<QDateTime> &)
{
    log().info(u"Synchronization started"_s);
    // Clears any date left from an earlier run.
    m_lastSync.reset();
    auto *client = new AdminUpdateSyncClient(database(), this);
    // The name must be set before runRequest starts the client, which sends it as its argument.
    client->setAdminUsername(m_adminUsername);
    runRequest(client);
}

} // namespace qtx

#include "moc_AdminSynchronizationSuiteClient.cpp"
