#pragma once

#include "platform/log/Logger.h"
#include "sync/SyncClient.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

namespace qtx {

class DatabaseTransactionManager;
class DatabaseTransactionManagerEvent;

// The last step of a synchronisation: keeps the `users` row, acknowledges the
// downloaded file to the server, swaps the file in as the live database and
// writes the `users` row back.
//
// The row is written into the downloaded file before the swap as well, on a
// connection of its own that is closed before the file is renamed into
// place, so the new live database holds the enrolment even when the restore
// after the swap fails.
class PostSyncClient : public SyncClient
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DESTINATION{"FileCall"};
    static constexpr QLatin1StringView OPERATION{"acknowledge"};
    static constexpr QLatin1StringView LOG_CATEGORY{"org.qtx.norvan.sync.PostSyncClient"};
    static constexpr QLatin1StringView SAVE_ERROR{"Error saving downloaded response"};
    static constexpr QLatin1StringView COMPLETE_ERROR{"Error completing synchronization"};

    explicit PostSyncClient(Database &database, QObject *parent = nullptr);
    ~PostSyncClient() override;

    // Starts the acknowledgement and, once the server has answered, the swap.
    void notifyServer(const QString &fileName, const QString &logSequence);

    // Whether the run's request carried the device's changes; when it did
    // not, a live file that may hold unsent rows is kept aside by the swap.
    void setChangesSent(bool sent) { m_changesSent = sent; }

    [[nodiscard]] const QString &savedUser() const { return m_savedUser; }
    [[nodiscard]] const QString &savedUrl() const { return m_savedUrl; }

Q_SIGNALS:
    // The server has acknowledged the download; the swap begins.
    void acknowledged();

protected:
    [[nodiscard]] QString getOperation() const override { return QString(OPERATION); }
    [[nodiscard]] QString getDestination() const override { return QString(DESTINATION); }
    void handleRemoteResult(const QVariant &result) override;
    void handleRemoteFault(const RemoteFault &fault) override;

private:
    // Its own log, beside the one of every client.
    [[nodiscard]] static const Logger &log();
    void saveUserRow();
    [[nodiscard]] bool writeUserRowInto(const QString &path, QString *error) const;
    void onSwapComplete();
    void onSwapError(const QString &message);
    void onUsersRestored(const DatabaseTransactionManagerEvent &event);
    void disconnectDatabase();

    QString m_savedUser;
    QString m_savedPin;
    QString m_savedLocale;
    QString m_savedActivation;
    QString m_savedUrl;
    QString m_savedReport;
    bool m_changesSent = true;

    QMetaObject::Connection m_completeConnection;
    QMetaObject::Connection m_errorConnection;
    QPointer<DatabaseTransactionManager> m_processingManager;
};

} // namespace qtx
