/*
 * Prepares the work folder and the server database, then makes the data and support services and
 * registers them, with the update service, on the sync endpoint. start must have succeeded before
 * data() or support() is called, as both dereference pointers it fills.
 */
#include "devserver/SyncServices.h"

#include "devserver/DevServer.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace qtx {

SyncServices::SyncServices(DevServer &server)
    : m_server(server)
{ }

SyncServices::~SyncServices() = default;

bool SyncServices::start(const Options &options, QString *error)
{
    QString folder = options.workFolder;
    if (folder.isEmpty()) {
        // Declared before m_database, so the database is destroyed first and the folder removed
        // after it.
        m_temporary = std::make_unique<QTemporaryDir>();
        if (!m_temporary->isValid()) {
            if (error)
                *error = u"cannot make a work folder"_s;
            return false;
        }
        folder = m_temporary->path();
    }
    m_workFolder = folder;
    const QString dataFolder = options.dataFolder.isEmpty() ? m_server.data().folder() : options.dataFolder;
    const bool opened = options.useExistingData ? m_database.open(folder, error)
                                                : m_database.create(folder, dataFolder, error);
    if (!opened)
        return false;

    // Reached only with an open database, so a failed start registers nothing.
    m_data = std::make_unique<SyncDataService>(m_database, m_server.data(), m_server.authenticator(),
        m_server.downloadFolder(),
        [this](const QString &fileName) { return m_server.downloadUrl(fileName); });
    m_support = std::make_unique<SupportService>(QDir(folder).filePath(u"support"_s));
    AmfEndpoint &endpoint = m_server.syncEndpoint();
    m_data->registerOn(endpoint);
    m_update.registerOn(endpoint);
    m_support->registerOn(endpoint);
    return true;
}

} // namespace qtx
