/*
 * Runs a sync as a chain of clients, one at a time: the request, the download of the file and the
 * acknowledgement to the server. Each step starts when the one before completes, and the file's
 * address, its name and the log sequence from the first answer are kept in members for the later
 * steps. A failure releases the held writes and ends the run, except that a failed download can be
 * taken up again with retryDownload(). The caller hears only the events of this object.
 */
#include "sync/SynchronizationSuiteClient.h"

#include "platform/i18n/ResourceManager.h"
#include "sync/CompleteSyncClient.h"
#include "sync/PostSyncClient.h"
#include "sync/SwitchSyncClient.h"
#include "sync/UpdateSyncClient.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

const Logger &SynchronizationSuiteClient::log()
{
    static const Logger logger(LOG_CATEGORY);
    return logger;
}

SynchronizationSuiteClient::SynchronizationSuiteClient(Database &database, QObject *parent)
    : SyncResponder(parent)
    , m_database(&database)
{ }

// A run cut short by this deletion could otherwise leave writes held in the gate.
SynchronizationSuiteClient::~SynchronizationSuiteClient()
{
    if (m_database)
        m_database->files().releaseWritesHold();
}

void SynchronizationSuiteClient::setCredentials(const QString &user, const QString &password)
{
    m_username = user;
    m_password = password;
}

void SynchronizationSuiteClient::initialSynchronize()
{
    m_lastSync.reset();
    runRequest(new UpdateSyncClient(database(), this));
}

void SynchronizationSuiteClient::synchronize(const std::optional<QDateTime> &lastSync)
{
    log().info(u"Synchronization started"_s);
    // An invalid date counts as none, so the run becomes a first sync instead of an update with an
    // unusable cut-off.
    m_lastSync = lastSync && lastSync->isValid() ? lastSync : std::nullopt;
    runRequest(new UpdateSyncClient(database(), this));
}

// The date is stored as given, so m_lastSync has a value on this path: the run counts as an
// update, and the acknowledgement later reports that changes were sent.
void SynchronizationSuiteClient::switchUsernames(const QString &previousUser, const QDateTime &lastSync)
{
    m_lastSync = lastSync;
    runRequest(new SwitchSyncClient(database(), previousUser, this));
}

void SynchronizationSuiteClient::configure(SyncClient *client, bool withCredentials) const
{
    if (m_network)
        client->setNetwork(m_network);
    client->setUrl(m_url);
    client->setCode(m_code);
    if (withCredentials)
        client->setCredentials(m_username, m_password);
    // The suite owns the hold, not the step's client: clients are deleted between steps, while the
    // hold has to last across them. retryDownload() names the same owner when it resumes the hold.
    client->setWriteHoldOwner(const_cast<SynchronizationSuiteClient *>(this));
}

// Releases the hold before the event goes out. A listener may save data or start a new run in
// response, and a release after the dispatch could lift the hold of that new run.
void SynchronizationSuiteClient::dispatchFailure(SynchronizationEvent event)
{
    if (m_database)
        m_database->files().releaseWritesHold();
    dispatchEvent(event);
}

void SynchronizationSuiteClient::runRequest(UpdateSyncClient *client)
{
    m_requestErrors = false;
    configure(client, true);
    client->syncLanguage = m_syncLanguage.value_or(QString());
    listenTo(client, [this](const SynchronizationEvent &event) {
        if (event.isType(SynchronizationEvent::SYNC_PROGRESS)) {
            relayProgress(event);
        } else if (event.isType(SynchronizationEvent::SYNC_COMPLETE)) {
            stopListening();
            onRequestComplete(event);
        } else if (event.isType(SynchronizationEvent::SYNC_FAILED)) {
            stopListening();
            dispatchFailure(SynchronizationEvent::failed(event.data));
        }
    });
    log().info(u"Begin update sync build and send"_s);
    client->synchronizeDatabase(m_lastSync);
}

// Copies the fields because the event belongs to the dispatch that is under way, while a retry or
// the acknowledgement needs them later.
void SynchronizationSuiteClient::onRequestComplete(const SynchronizationEvent &event)
{
    m_syncLogSeq = event.syncLogSeq;
    m_syncFileUrl = event.syncFileUrl;
    m_syncFileName = event.syncFileName;
    m_requestErrors = event.syncRequestErrors;
    dispatchEvent(SynchronizationEvent::progress(SynchronizationEvent::PROGRESS_CODE_RESPONSE_RECEIVED));
    startDownload({});
}

void SynchronizationSuiteClient::retryDownload(const QVariant &position)
{
    // Only a run that is waiting after a failed download goes on; a second
    // call would have two downloads write the same file.
    if (!m_awaitingRetry) {
        log().warn(u"No failed download to retry"_s);
        return;
    }
    // Cleared before anything else happens, so another retry is refused until a download has
    // failed again. The failure had released the hold, which is why it has to be resumed here.
    m_awaitingRetry = false;
    if (m_database && !m_database->files().resumeWritesHold(this)) {
        // What was saved meanwhile is only in the live file, which the
        // server's file would replace; a new run sends it.
        log().warn(u"Writes went through while the download waited; the run ends"_s);
        dispatchFailure(
            SynchronizationEvent::failed(ResourceManager::instance().getString(u"SyncChangedBeforeRetry"_s)));
        return;
    }
    startDownload(position);
}

void SynchronizationSuiteClient::startDownload(const QVariant &position)
{
    auto *client = new CompleteSyncClient(database(), this);
    configure(client, false);
    client->setFileUrl(m_syncFileUrl);
    // A null position, text that is no number, 0 and NaN all leave the client's start position
    // unset; a position of 2048 is passed on as the offset.
    bool isNumber = false;
    const double offset = position.toDouble(&isNumber);
    if (isNumber && !std::isnan(offset) && offset != 0)
        client->setStartPosition(offset);
    listenTo(client, [this](const SynchronizationEvent &event) { onDownloadEvent(event); });
    client->synchronizeDatabase();
}

void SynchronizationSuiteClient::onDownloadEvent(const SynchronizationEvent &event)
{
    if (event.isType(SynchronizationEvent::SYNC_PROGRESS)) {
        relayProgress(event);
    } else if (event.isType(SynchronizationEvent::SYNC_COMPLETE)) {
        stopListening();
        startAcknowledgement();
    } else if (event.isType(SynchronizationEvent::SYNC_FAILED)) {
        stopListening();
        SynchronizationEvent failed = SynchronizationEvent::failed(event.data);
        failed.retryPath = event.retryPath;
        failed.retryPosition = event.retryPosition;
        // Set before the dispatch, so that a listener can call retryDownload() from within the
        // failed event.
        m_awaitingRetry = true;
        dispatchFailure(failed);
    }
}

void SynchronizationSuiteClient::startAcknowledgement()
{
    auto *client = new PostSyncClient(database(), this);
    configure(client, true);
    // A set date means that the request was built as an update and carried the local changes.
    client->setChangesSent(m_lastSync.has_value());
    listenTo(client, [this](const SynchronizationEvent &event) { onAcknowledgementEvent(event); });
    client->notifyServer(m_syncFileName, m_syncLogSeq);
}

void SynchronizationSuiteClient::onAcknowledgementEvent(const SynchronizationEvent &event)
{
    if (event.isType(SynchronizationEvent::SYNC_COMPLETE)) {
        stopListening();
        // The completion comes from the acknowledgement client, so the error flag of the earlier
        // request has to be added from the member.
        SynchronizationEvent complete = SynchronizationEvent::complete(event.data);
        complete.syncRequestErrors = m_requestErrors;
        dispatchEvent(complete);
    } else if (event.isType(SynchronizationEvent::SYNC_FAILED)) {
        stopListening();
        dispatchFailure(SynchronizationEvent::failed(event.data));
    }
}

void SynchronizationSuiteClient::relayProgress(const SynchronizationEvent &event)
{
    dispatchEvent(SynchronizationEvent::progress(event.code, event.progressLevel, event.progressMax));
}

// Has to be called before the client is started: synchronizeDatabase() can report a failure before
// it returns, which would go unheard otherwise. The previous client is dropped first, so one
// client at most is listened to.
void SynchronizationSuiteClient::listenTo(
    SyncClient *client, std::function<void(const SynchronizationEvent &)> handler)
{
    stopListening();
    m_client = client;
    for (QLatin1StringView type : {SynchronizationEvent::SYNC_PROGRESS, SynchronizationEvent::SYNC_COMPLETE,
             SynchronizationEvent::SYNC_FAILED})
        client->addEventListener(type, this, handler);
}

// A repeated call does nothing, because m_client is null after the first.
void SynchronizationSuiteClient::stopListening()
{
    if (!m_client)
        return;
    for (QLatin1StringView type : {SynchronizationEvent::SYNC_PROGRESS, SynchronizationEvent::SYNC_COMPLETE,
             SynchronizationEvent::SYNC_FAILED})
        EventTarget::removeEventListeners(m_client, type, this);
    // The client may still be inside the dispatch that ended its step.
    m_client->deleteLater();
    m_client = nullptr;
}

} // namespace qtx

#include "moc_SynchronizationSuiteClient.cpp"
