#pragma once

#include "sync/UpdateSyncClient.h"

namespace qtx {

// The request step of an administrator synchronisation: tells the server
// whose database to build ("FileCall"/"adminSync" with the auditor's name)
// and uploads nothing; the live file is not backed up, since nothing of the
// device goes up.
class AdminUpdateSyncClient : public UpdateSyncClient
{
    Q_OBJECT

public:
    static constexpr auto DESTINATION = "FileCall";
    static constexpr auto OPERATION = "adminSync";

    explicit AdminUpdateSyncClient(QObject *parent = nullptr);

    void setAdminUsername(const QString &name) { m_adminUsername = name; }

    // The date is not used.
    void synchronizeDatabase(const std::optional<QDateTime> &lastSync = std::nullopt) override;

protected:
    [[nodiscard]] QString getOperation() const override { return QString::fromLatin1(OPERATION); }
    [[nodiscard]] QString getDestination() const override { return QString::fromLatin1(DESTINATION); }
    void sendRemoteObject(const QVariant &argument) override;
    [[nodiscard]] bool reportsRequestErrors() const override { return false; }

private:
    QString m_adminUsername;
};

} // namespace qtx
