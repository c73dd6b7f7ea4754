#pragma once

#include "sync/SynchronizationSuiteClient.h"

namespace qtx {

// A synchronisation that loads the server-built database of a named auditor
// onto the device under an administrator's credentials: the request step
// only names the auditor; download, acknowledgement and swap-in follow as in
// every run.
class AdminSynchronizationSuiteClient : public SynchronizationSuiteClient
{
    Q_OBJECT

public:
    explicit AdminSynchronizationSuiteClient(Database &database, QObject *parent = nullptr);

    void setAdminUsername(const QString &name) { m_adminUsername = name; }

    // The date is not used.
    void synchronize(const std::optional<QDateTime> &lastSync = std::nullopt) override;

private:
    QString m_adminUsername;
};

} // namespace qtx
