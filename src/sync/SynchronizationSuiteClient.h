#pragma once

#include "platform/log/Logger.h"
#include "sync/SyncClient.h"
#include "sync/SyncResponder.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace qtx {

class UpdateSyncClient;

// Runs one synchronisation from start to end: the request, the download of
// the server-built database, the acknowledgement with the swap-in and the
// restore of the `users` row, then the reload of the profile. Each step
// starts on the completion of the one before; the caller hears progress and
// exactly one final "SyncComplete" or "SyncFailed" (after a failed download,
// retryDownload may continue the same run to one further final event).
class SynchronizationSuiteClient : public SyncResponder
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView LOG_CATEGORY{"org.qtx.norvan.sync.SynchronizationSuiteClient"};

    // Every step of the run works on the database handed in.
    explicit SynchronizationSuiteClient(Database &database, QObject *parent = nullptr);
    ~SynchronizationSuiteClient() override;

    void setUrl(const QString &url) { m_url = url; }
    void setCode(const QString &code) { m_code = code; }
    // The language handed to the request; unset, the request sends none.
    void setSyncLanguage(const QString &language) { m_syncLanguage = language; }
    void setCredentials(const QString &user, const QString &password);
    // The network of every call and download; the process's one manager when unset.
    void setNetwork(QNetworkAccessManager *network) { m_network = network; }

    void initialSynchronize();
    virtual void synchronize(const std::optional<QDateTime> &lastSync);
    void switchUsernames(const QString &previousUser, const QDateTime &lastSync);
    // Downloads the kept file again from `position` (anew for 0 or no number)
    // and goes on with the rest of the run; only after a failed download.
    void retryDownload(const QVariant &position = {});

    [[nodiscard]] bool requestErrors() const { return m_requestErrors; }
    [[nodiscard]] const QString &fileUrl() const { return m_syncFileUrl; }
    [[nodiscard]] const QString &fileName() const { return m_syncFileName; }
    [[nodiscard]] const QString &logSequence() const { return m_syncLogSeq; }
    // The client of the step under way, for callers that watch a step closely.
    [[nodiscard]] SyncClient *currentClient() const { return m_client; }

protected:
    // The run's database; it outlives every run.
    [[nodiscard]] Database &database() const { return *m_database; }
    // The log of the suites.
    [[nodiscard]] static const Logger &log();
    // Starts the request step with a client made for it.
    void runRequest(UpdateSyncClient *client);
    // Whether the request step's errors flag reaches the final event.
    virtual void onRequestComplete(const SynchronizationEvent &event);
    void configure(SyncClient *client, bool withCredentials) const;

    QString m_url;
    QString m_code;
    QString m_username;
    QString m_password;
    std::optional<QDateTime> m_lastSync;
    std::optional<QString> m_syncLanguage;
    bool m_requestErrors = false;
    QString m_syncFileUrl;
    QString m_syncFileName;
    QString m_syncLogSeq;

private:
    QPointer<Database> m_database;
    // Every final failure lets held writes go on to the live file.
    void dispatchFailure(SynchronizationEvent event);
    void listenTo(SyncClient *client, std::function<void(const SynchronizationEvent &)> handler);
    void stopListening();
    void relayProgress(const SynchronizationEvent &event);
    void startDownload(const QVariant &position);
    void onDownloadEvent(const SynchronizationEvent &event);
    void startAcknowledgement();
    void onAcknowledgementEvent(const SynchronizationEvent &event);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<SyncClient> m_client;
    bool m_awaitingRetry = false;
};

} // namespace qtx
