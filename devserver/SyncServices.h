#pragma once

#include "devserver/ServerDatabase.h"
#include "devserver/SupportService.h"
#include "devserver/SyncDataService.h"
#include "devserver/UpdateService.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace qtx {

class DevServer;

// The sync server's data, update and support operations, registered on a
// running DevServer's sync endpoint. The organisation's data lives in a work
// folder: made afresh from the data scripts, or an existing one (a
// generated benchmark dataset) opened as it is.
class SyncServices
{
public:
    struct Options {
        // Empty: a temporary folder of this run.
        QString workFolder;
        // Open the work folder's data as it is instead of making it anew.
        bool useExistingData = false;
        // Where demo-data.sql and demo-reports.sql are; empty: the built-in data.
        QString dataFolder;
    };

    explicit SyncServices(DevServer &server);
    ~SyncServices();

    bool start(const Options &options, QString *error = nullptr);

    // The folder in use once started: the given one or the temporary one.
    [[nodiscard]] const QString &workFolder() const { return m_workFolder; }
    [[nodiscard]] ServerDatabase &database() { return m_database; }
    [[nodiscard]] SyncDataService &data() { return *m_data; }
    [[nodiscard]] UpdateService &update() { return m_update; }
    [[nodiscard]] SupportService &support() { return *m_support; }

private:
    DevServer &m_server;
    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_workFolder;
    ServerDatabase m_database;
    std::unique_ptr<SyncDataService> m_data;
    UpdateService m_update;
    std::unique_ptr<SupportService> m_support;
};

} // namespace qtx
