#pragma once

#include "sync/SyncClient.h"

#include <QLatin1StringView>

namespace qtx {

// Fetches the earlier reports of a visit from the sync server and stores
// their rows in the live database in one transaction, without a backup and
// without replacing the file. Only rows of `nv_reports` are accepted.
class ReportLoadSyncClient : public SyncClient
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DESTINATION{"RemoteCall"};
    static constexpr QLatin1StringView OPERATION{"loadReportsForVisit"};
    static constexpr QLatin1StringView REPORT_TABLE{"nv_reports"};
    static constexpr QLatin1StringView STORE_FAILED_KEY{"SyncReportsNotStored"};

    ReportLoadSyncClient(
        Database &database, const QString &url, const QString &code, QObject *parent = nullptr);

    void loadReportsForVisit(const QString &visitNo, const QString &username, const QString &password);

protected:
    [[nodiscard]] QString getOperation() const override { return QString(OPERATION); }
    [[nodiscard]] QString getDestination() const override { return QString(DESTINATION); }
    bool performBackupOperation(QString *) override { return true; }
    void handleRemoteResult(const QVariant &result) override;

private:
    void failStoring(const QString &reason);
};

} // namespace qtx
