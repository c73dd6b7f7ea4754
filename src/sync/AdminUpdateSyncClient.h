#pragma once

#include "sync/UpdateSyncClient.h"

#include <QLatin1StringView>

namespace qtx {

// The request step of an administrator synchronisation: tells the server
// whose database to build ("FileCall"/"adminSync" with the auditor's name)
// and uploads nothing; the live file is not backed up, since nothing of the
// device goes up.
class AdminUpdateSyncClient : public UpdateSyncClient
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DESTINATION{"FileCall"};
    static constexpr QLatin1StringView OPERATION{"adminSync"};

    explicit AdminUpdateSyncClient(Database &database, QObject *parent = nullptr);

    void setAdminUsername(const QString &name) { m_adminUsername = name; }

    // The date is not used.
    void synchronizeDatabase(const std::optional<QDateTime> &lastSync = std::nullopt) override;

protected:
    [[nodiscard]] QString getOperation() const override { return QString(OPERATION); }
    [[nodiscard]] QString getDestination() const override { return QString(DESTINATION); }
    void sendRemoteObject(const QVariant &argument) override;
    [[nodiscard]] bool reportsRequestErrors() const override { return false; }

private:
    QString m_adminUsername;
};

} // namespace qtx
