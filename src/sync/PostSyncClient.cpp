/*
 * Runs the closing chain of a synchronisation, in which the answer or signal of one stage starts
 * the next: remote call, row written into the download, swap, restore through the transaction
 * manager. The saved members carry the enrolment across the replacement of the live file, so they
 * must be filled before the call goes out. Failures handled here end in dispatchFailed, and
 * dispatchComplete is reached only through onUsersRestored.
 */
#include "sync/PostSyncClient.h"

#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/SqliteConnection.h"
#include "database/SqliteFile.h"
#include "platform/core/StorageError.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "sync/CompleteSyncClient.h"
#include "sync/SyncErrorMessage.h"
#include "sync/wire/AcknowledgeResponse.h"

#include <QDateTime>
#include <QFile>

using namespace Qt::StringLiterals;

namespace qtx {

const Logger &PostSyncClient::log()
{
    static const Logger logger(LOG_CATEGORY);
    return logger;
}

PostSyncClient::PostSyncClient(Database &database, QObject *parent)
    : SyncClient(database, parent)
{ }

PostSyncClient::~PostSyncClient() = default;

void PostSyncClient::notifyServer(const QString &fileName, const QString &logSequence)
{
    // Read now, while the live file is still the old one; the answer's handler relies on these
    // values.
    saveUserRow();
    // An empty code travels as a null argument, not as an empty string, so the argument count
    // stays three.
    callRemote({fileName, logSequence, m_code.isEmpty() ? QVariant() : QVariant(m_code)});
}

void PostSyncClient::saveUserRow()
{
    if (!m_db)
        return;
    // Only the row with the lowest id is kept. With no row the members stay as they were, empty in
    // a new client, and handleRemoteResult then skips writing into the download.
    const SqlResult rows = m_db->executeQuery(u"SELECT * FROM users ORDER BY id"_s);
    if (rows.isEmpty())
        return;
    const SqlRow row = rows.first();
    m_savedUser = row.text(u"username"_s);
    m_savedPin = row.text(u"pin"_s);
    m_savedLocale = row.text(u"language"_s);
    m_savedActivation = row.text(u"sync_code"_s);
    m_savedUrl = row.text(u"sync_url"_s);
    m_savedReport = row.text(u"sync_profile"_s);
}

void PostSyncClient::handleRemoteResult(const QVariant &result)
{
    const AcknowledgeResponse response = AcknowledgeResponse::fromAmf(result);
    // A URL in the answer replaces the saved one before either write, so both the downloaded file
    // and the later restore get it; an empty one leaves the old URL in force.
    if (!response.activationUrl.isEmpty())
        m_savedUrl = response.activationUrl;
    Q_EMIT acknowledged();

    if (!m_db) {
        dispatchFailed(QString(SAVE_ERROR));
        return;
    }
    const QString file = m_db->syncFilePath();
    QString error;
    if (!m_savedUser.isEmpty() && !writeUserRowInto(file, &error)) {
        log().error(u"Could not write the user row into the downloaded database: {0}"_s, error);
        dispatchFailed(QString(SAVE_ERROR));
        return;
    }

    // Connected before the switch is started, so an outcome signalled during the call itself is
    // not missed.
    m_completeConnection = connect(m_db, &Database::complete, this, &PostSyncClient::onSwapComplete);
    m_errorConnection = connect(m_db, &Database::error, this, &PostSyncClient::onSwapError);
    // The download was checked whole before it was acknowledged; the swap
    // only checks that its copy still holds the core tables.
    const DatabaseFiles::UnsentRows unsent
        = m_changesSent ? DatabaseFiles::UnsentRows::Replace : DatabaseFiles::UnsentRows::KeepAside;
    if (!m_db->completeSyncSwitch(file, &error, DatabaseFiles::SwapCheck::SourceChecked, unsent)) {
        // Without this, a later swap on the same database would still call back into this client.
        disconnectDatabase();
        log().error(u"The swap of the downloaded database could not start: {0}"_s, error);
        dispatchFailed(QString(SAVE_ERROR));
    }
}

bool PostSyncClient::writeUserRowInto(const QString &path, QString *error) const
{
    // Checked first because SQLite by default creates a missing file on opening, and the row would
    // land in an empty database.
    if (!QFile::exists(path)) {
        if (error)
            *error = u"no downloaded database at %1"_s.arg(path);
        return false;
    }
    // The file was checked without a journal; one found now is a stranger's.
    if (!SqliteFile::removeJournal(path, error))
        return false;
    SqliteConnection connection;
    if (!connection.open(path, error))
        return false;
    // One instant serves as both login and last synchronisation date.
    const QDateTime now = QDateTime::currentDateTime();
    // The downloaded file is only the source of the swap's copy, which is
    // flushed before it replaces the live file; a commit flushing this file
    // would take all of the freshly written download to the disk once more.
    // Should the process stop before the swap, the next synchronisation
    // downloads anew.
    const bool ok = connection.execute(u"PRAGMA synchronous = OFF"_s, error)
        && connection.execute(u"BEGIN"_s, error) && connection.execute(Database::usersTableSql(), error)
        && connection.execute(
            SqlStatement(
                u"INSERT OR REPLACE INTO users (id, username, pin, loggedindate, last_sync_date, locale, "
                "sync_url, sync_code, sync_profile, language) VALUES (1, :username, :pin, :loggedindate, "
                ":last_sync_date, :locale, :sync_url, :sync_code, :sync_profile, :language)"_s,
                QVariantMap{{u"username"_s, m_savedUser}, {u"pin"_s, m_savedPin}, {u"loggedindate"_s, now},
                    {u"last_sync_date"_s, now}, {u"locale"_s, m_savedLocale}, {u"sync_url"_s, m_savedUrl},
                    {u"sync_code"_s, m_savedActivation}, {u"sync_profile"_s, m_savedReport},
                    {u"language"_s, m_savedLocale}}),
            error)
        && connection.execute(u"COMMIT"_s, error);
    // A failure before BEGIN leaves nothing to roll back. The rollback gets no error pointer, so
    // the message of the failed step survives.
    if (!ok && connection.inTransaction())
        connection.execute(u"ROLLBACK"_s);
    // Closed before the journal is looked for and before the caller starts the swap, so no
    // connection of this method still holds the file.
    connection.close();
    // A journal that outlives the commit (its deletion failed) would be played
    // back after the swap copied the file without it: the file is not whole.
    if (ok && QFile::exists(SqliteFile::journalPath(path))) {
        if (error)
            *error = u"the journal of %1 outlived its commit"_s.arg(path);
        return false;
    }
    return ok;
}

void PostSyncClient::disconnectDatabase()
{
    disconnect(m_completeConnection);
    disconnect(m_errorConnection);
}

void PostSyncClient::onSwapComplete()
{
    // Dropped first, so one swap is handled once.
    disconnectDatabase();
    log().info(u"DB switch complete, now initializing database"_s);
    DatabaseTransactionManager *manager = m_db->transactionManager();
    if (!manager) {
        dispatchFailed(QString(COMPLETE_ERROR));
        return;
    }
    // Remembered so that onUsersRestored removes the listener from the same manager it was added
    // to.
    m_processingManager = manager;
    EventTarget::listen<DatabaseTransactionManagerEvent>(manager,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](const DatabaseTransactionManagerEvent &event) { onUsersRestored(event); });
    // Called after the listener is in place, since the end of the restore is learned only from
    // that event.
    m_db->initializeUsers(
        m_savedUser, m_savedPin, m_savedUrl, m_savedLocale, m_savedActivation, m_savedReport);
}

void PostSyncClient::onSwapError(const QString &message)
{
    disconnectDatabase();
    log().error(u"Error switching databases"_s);
    if (!message.isEmpty())
        log().error(u"{0}"_s, message);
    // A full device gets its own translated text, because the user can act on it; other causes
    // share the generic message, with the detail only in the log.
    dispatchFailed(StorageError::isOutOfStorageText(message)
            ? ResourceManager::instance().getString(QString(CompleteSyncClient::NO_STORAGE_KEY))
            : QString(COMPLETE_ERROR));
}

void PostSyncClient::onUsersRestored(const DatabaseTransactionManagerEvent &event)
{
    // Removed before the result is judged, so later work of the manager cannot finish this run a
    // second time.
    EventTarget::removeEventListeners(
        m_processingManager, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this);
    if (event.errorEncountered()) {
        log().error(u"Error initializing database"_s);
        dispatchFailed(QString(COMPLETE_ERROR));
        return;
    }
    log().info(u"Database initialization complete. Synchronization complete"_s);
    dispatchComplete();
}

void PostSyncClient::handleRemoteFault(const RemoteFault &fault)
{
    dispatchFailed(SyncErrorMessage::faultToMessage(fault));
}

} // namespace qtx

#include "moc_PostSyncClient.cpp"
