#pragma once

#include "database/DatabaseFiles.h"
#include "sync/SyncClient.h"

#include <QLatin1StringView>

namespace qtx {

// The request step of a synchronisation: backs up the live file, sends the
// assembled request to "FileCallSupport"/"fileSync" and hands on where the
// server put the database it built.
class UpdateSyncClient : public SyncClient
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DESTINATION{"FileCallSupport"};
    static constexpr QLatin1StringView OPERATION{"fileSync"};
    // The pre-sync backup of a run that the server could not apply in full
    // is kept aside under this prefix, followed by the time of the run.
    static constexpr QLatin1StringView KEPT_BACKUP_PREFIX = DatabaseFiles::KEPT_BACKUP_PREFIX;

    explicit UpdateSyncClient(Database &database, QObject *parent = nullptr);

    // Where the backup of the last run with request errors was kept; empty when none.
    [[nodiscard]] const QString &keptBackupPath() const { return m_keptBackup; }

protected:
    [[nodiscard]] QString getOperation() const override { return QString(OPERATION); }
    [[nodiscard]] QString getDestination() const override { return QString(DESTINATION); }
    void sendRemoteObject(const QVariant &argument) override;
    void handleRemoteResult(const QVariant &result) override;
    void handleRemoteFault(const RemoteFault &fault) override;

    // Whether the completion passes the server's request-errors flag on.
    [[nodiscard]] virtual bool reportsRequestErrors() const { return true; }

private:
    void keepBackupAside();

    QString m_keptBackup;
};

} // namespace qtx
