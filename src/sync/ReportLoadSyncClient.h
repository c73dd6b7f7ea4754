#pragma once

#include "sync/SyncClient.h"

namespace qtx {

// Fetches the earlier reports of a visit from the sync server and stores
// their rows in the live database in one transaction, without a backup and
// without replacing the file. Only rows of `nv_reports` are accepted.
class ReportLoadSyncClient : public SyncClient
{
    Q_OBJECT

public:
    static constexpr auto DESTINATION = "RemoteCall";
    static constexpr auto OPERATION = "loadReportsForVisit";
    static constexpr auto REPORT_TABLE = "nv_reports";
    static constexpr auto STORE_FAILED_KEY = "SyncReportsNotStored";

    ReportLoadSyncClient(const QString &url, const QString &code, QObject *parent = nullptr);

    void loadReportsForVisit(const QString &visitNo, const QString &username, const QString &password);

protected:
    [[nodiscard]] QString getOperation() const override { return QString::fromLatin1(OPERATION); }
    [[nodiscard]] QString getDestination() const override { return QString::fromLatin1(DESTINATION); }
    bool performBackupOperation(QString *) override { return true; }
    void handleRemoteResult(const QVariant &result) override;

private:
    void failStoring(const QString &reason);
};

} // namespace qtx
