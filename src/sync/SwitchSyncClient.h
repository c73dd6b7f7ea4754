#pragma once

#include "sync/UpdateSyncClient.h"

namespace qtx {

// The request step of a change of user: the request of an update sync whose
// User record names the previous user, who owns the data on the device.
class SwitchSyncClient : public UpdateSyncClient
{
    Q_OBJECT

public:
    SwitchSyncClient(Database &database, const QString &previousUsername, QObject *parent = nullptr);

    [[nodiscard]] const QString &previousUsername() const { return m_previousUsername; }

protected:
    void setUser() override;
    // The run's date is the moment of the login, which would drop every
    // deletion recorded before it; the deletions since the device's own last
    // sync are the ones the server has not seen.
    [[nodiscard]] QDateTime deletionCutOff() const override;

private:
    QString m_previousUsername;
};

} // namespace qtx
