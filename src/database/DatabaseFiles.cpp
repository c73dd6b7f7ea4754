#include "database/DatabaseFiles.h"

#include "database/Database.h"
#include "database/WriteGate.h"
#include "platform/core/Clock.h"
#include "platform/log/Logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.norvan.database.Database"_s);
    return logger;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Every copy of a database the application makes beside the live file, with
// their journals: the backup, the download, the working copies of a
// replacement, the files kept aside and the backups kept after request errors.
// Each holds an auditor's rows, PIN digest and activation code.
QStringList databaseCopiesIn(const QString &directory)
{
    const QDir folder(directory);
    const QStringList patterns{QString(Database::BACKUP_FILE) + u'*', QString(Database::SYNC_FILE) + u'*',
        QString(Database::LIVE_FILE) + u".*"_s, QString(DatabaseFiles::KEPT_FILE_PREFIX) + u'*',
        QString(DatabaseFiles::KEPT_BACKUP_PREFIX) + u'*'};
    QStringList paths;
    for (const QString &name :
        folder.entryList(patterns, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        paths.append(folder.filePath(name));
    return paths;
}

// Puts a finished file in place in one step; the source goes on failure.
bool renameOver(const QString &from, const QString &to, QString *error)
{
    if (SqliteFile::moveFile(from, to, error))
        return true;
    QFile::remove(from);
    return false;
}
} // namespace

DatabaseFiles::DatabaseFiles(Database &database)
    : QObject(&database)
    , m_database(database)
{
    m_swapTimer.setSingleShot(true);
    connect(&m_swapTimer, &QTimer::timeout, this, &DatabaseFiles::attemptSwapCopy);
    m_exitHandler = [] {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    };
}

DatabaseFiles::~DatabaseFiles() = default;

void DatabaseFiles::setExitHandler(std::function<void()> handler)
{
    m_exitHandler = std::move(handler);
}

void DatabaseFiles::setSwapRetryInterval(int milliseconds)
{
    m_swapRetryInterval = milliseconds;
}

bool DatabaseFiles::setBackupDatabase(QString *error)
{
    const QString live = m_database.liveFilePath();
    if (!QFile::exists(live))
        return true;
    SqliteConnection &read = m_database.m_read;
    if (!read.isOpen()) {
        setError(error, u"the database is not open"_s);
        return false;
    }
    const QString backup = m_database.backupFilePath();
    const QString incoming = backup + u".incoming"_s;
    // A read transaction holds the file still while its bytes are copied: in
    // rollback-journal mode a writer changes the file only under an exclusive
    // lock, which waits for the read to end, so the copy is one committed state.
    QString reason;
    SqlResult rows;
    if (!read.execute(u"BEGIN"_s, &reason)
        || !read.query(u"SELECT count(*) FROM sqlite_master"_s, {}, {}, &rows, &reason)) {
        read.execute(u"ROLLBACK"_s);
        log().error(u"setBackupDatabase: the database cannot be read: {0}"_s, reason);
        setError(error, reason);
        return false;
    }
    const bool copied = SqliteFile::copyFile(live, incoming, &reason);
    read.execute(u"COMMIT"_s);
    // The backup matters only while this process runs a synchronisation, so it
    // is not flushed to the disk; the rename still keeps it whole.
    if (!copied || !SqliteFile::removeJournal(backup, &reason) || !renameOver(incoming, backup, &reason)) {
        QFile::remove(incoming);
        log().error(u"setBackupDatabase: backup failed: {0}"_s, reason);
        setError(error, reason);
        return false;
    }
    return true;
}

bool DatabaseFiles::holdForFileChange(QString *error)
{
    // A swap in progress, or all data cleared: the files are not ours to change.
    if (m_swapInProgress || m_database.m_gate->isHeld()) {
        setError(error, u"a database swap is in progress or the database is closed"_s);
        return false;
    }
    m_database.m_read.close();
    if (!m_database.m_gate->acquireBlocking()) {
        const QString reason = u"the writes in flight did not finish"_s;
        setError(error, reason);
        reopenAfterFileChange(reason);
        return false;
    }
    return true;
}

void DatabaseFiles::reopenAfterFileChange(const QString &failure)
{
    Q_EMIT m_database.fileReplaced();
    Q_EMIT m_database.fileOpened();
    const QString path = m_database.liveFilePath();
    if (QString error; !m_database.openReadConnection(&error))
        log().error(u"reopen: the read connection cannot open: {0}"_s, error);
    // The writes held for a synchronisation run now, on whatever file is live.
    m_syncHold = false;
    disconnect(m_holdOwnerConnection);
    m_database.m_gate->release(path, this, [this, failure](const WriteResult &result) {
        m_swapInProgress = false;
        if (!failure.isEmpty()) {
            Q_EMIT m_database.error(failure);
            return;
        }
        if (!result.ok) {
            log().error(u"reopen: the write connection cannot open: {0}"_s, result.error);
            Q_EMIT m_database.error(result.error);
            return;
        }
        if (m_database.isSignalConnected(QMetaMethod::fromSignal(&Database::complete)))
            log().info(u"openConnection::onConnOpen: Connection set, sending completion event"_s);
        Q_EMIT m_database.complete();
    });
}

bool DatabaseFiles::switchToBackup(QString *error)
{
    if (!holdForFileChange(error))
        return false;
    const QString backup = m_database.backupFilePath();
    QString reason;
    if (!QFile::exists(backup))
        reason = u"there is no backup database"_s;
    else if (SqliteFile::replaceLiveFile(backup, m_database.liveFilePath(), SqliteFile::Check::None, &reason)
        == SqliteFile::ReplaceOutcome::Replaced)
        reason.clear();
    if (!reason.isEmpty()) {
        log().error(u"switchToBackup: {0}"_s, reason);
        setError(error, reason);
    }
    // A failed restore reopens the live file as it is and says so by error().
    reopenAfterFileChange(reason);
    return reason.isEmpty();
}

void DatabaseFiles::holdWritesForSync(QObject *owner)
{
    if (m_syncHold || m_swapInProgress)
        return;
    m_syncHold = true;
    m_syncHoldGranted = false;
    m_releaseOnGrant = false;
    m_swapOnGrant = false;
    if (owner) {
        m_holdOwnerConnection = connect(owner, &QObject::destroyed, this, [this] { releaseWritesHold(); });
    }
    WriteGate *gate = m_database.m_gate;
    gate->acquire(this, [this, gate] {
        m_syncHoldGranted = true;
        if (m_releaseOnGrant) {
            m_releaseOnGrant = false;
            m_syncHold = false;
            gate->release(m_database.liveFilePath());
            m_jobsAtRelease = gate->submittedJobs();
        } else if (m_swapOnGrant) {
            m_swapOnGrant = false;
            attemptSwapCopy();
        }
    });
}

void DatabaseFiles::releaseWritesHold()
{
    disconnect(m_holdOwnerConnection);
    // A swap under way ends the hold itself.
    if (!m_syncHold || m_swapInProgress)
        return;
    if (!m_syncHoldGranted) {
        m_releaseOnGrant = true;
        return;
    }
    m_syncHold = false;
    log().info(u"Writes held for the synchronisation go on to the live file"_s);
    m_database.m_gate->release(m_database.liveFilePath());
    m_jobsAtRelease = m_database.m_gate->submittedJobs();
}

bool DatabaseFiles::resumeWritesHold(QObject *owner)
{
    if (m_syncHold)
        return true;
    if (m_database.m_gate->submittedJobs() != m_jobsAtRelease)
        return false;
    holdWritesForSync(owner);
    return true;
}

bool DatabaseFiles::completeSyncSwitch(
    const QString &file, QString *error, SwapCheck check, UnsentRows unsent)
{
    if (m_swapInProgress || (m_database.m_gate->isHeld() && !m_syncHold)) {
        setError(error, u"Error copying database"_s);
        log().fatal(u"Error copying complete database stack={0}"_s, u"a swap is already in progress"_s);
        return false;
    }
    if (!QFile::exists(file)) {
        setError(error, u"Error copying database"_s);
        log().fatal(u"Error copying complete database stack={0}"_s, u"no file at %1"_s.arg(file));
        return false;
    }
    m_swapFile = file;
    m_swapCheck = check;
    m_swapUnsent = unsent;
    m_swapRetries = 0;
    m_swapInProgress = true;
    m_database.m_read.close();
    if (!m_syncHold)
        m_database.m_gate->acquire(this, [this] { attemptSwapCopy(); });
    else if (m_syncHoldGranted)
        attemptSwapCopy();
    else
        m_swapOnGrant = true;
    return true;
}

void DatabaseFiles::attemptSwapCopy()
{
    const QString source = m_swapFile;
    const QString live = m_database.liveFilePath();
    const SqliteFile::Check check
        = m_swapCheck == SwapCheck::SourceChecked ? SqliteFile::Check::Structure : SqliteFile::Check::Full;
    const QString kept = m_swapUnsent == UnsentRows::KeepAside ? keptFilePath() : QString();
    m_database.m_gate->runExclusive(
        [source, live, check, kept] {
            using Outcome = SqliteFile::ReplaceOutcome;
            WriteResult result;
            QString reason;
            if (!kept.isEmpty() && SqliteFile::mayHoldUnsentRows(live)) {
                bool full = false;
                if (!SqliteFile::copyFile(live, kept, &reason, &full)) {
                    result.ok = false;
                    result.data = int(full ? Outcome::NoStorage : Outcome::CopyFailed);
                    result.error = reason;
                    return result;
                }
                log().warn(u"The replaced database may hold unsent changes; it is kept as {0}"_s, kept);
            }
            const Outcome outcome = SqliteFile::replaceLiveFile(source, live, check, &reason);
            result.ok = outcome == Outcome::Replaced;
            result.data = int(outcome);
            result.error = reason;
            return result;
        },
        this, [this](const WriteResult &result) { onSwapAttempt(result); });
}

void DatabaseFiles::onSwapAttempt(const WriteResult &result)
{
    using Outcome = SqliteFile::ReplaceOutcome;
    if (result.ok) {
        reopenAfterFileChange();
        return;
    }
    if (Outcome(result.data.toInt()) == Outcome::Refused) {
        log().error(u"completeSyncSwitch: the downloaded database is refused: {0}"_s, result.error);
        reopenAfterFileChange(result.error);
        return;
    }
    log().error(u"Error copying complete database sync file, message={0}"_s, result.error);
    // A full disk stays full for the next attempt.
    if (Outcome(result.data.toInt()) != Outcome::NoStorage && m_swapRetries < SWAP_MAX_RETRIES) {
        ++m_swapRetries;
        m_swapTimer.start(m_swapRetryInterval);
        return;
    }
    reopenAfterFileChange(result.error);
}

bool DatabaseFiles::clearAllData(QString *error)
{
    if (!holdForFileChange(error))
        return false;
    QStringList failures;
    const QString live = m_database.liveFilePath();
    // A device handed on carries no one's data: every copy goes, not only the live file.
    for (const QString &path : databaseCopiesIn(m_database.directory())) {
        QString reason;
        if (!SqliteFile::removeFile(path, &reason))
            failures.append(reason);
    }
    // The live file goes last, and only when everything else went: a clearing
    // that fails part way leaves the device with its data and its user.
    if (QString reason; failures.isEmpty() && !SqliteFile::removeFile(live, &reason))
        failures.append(reason);
    if (!failures.isEmpty()) {
        const QString reason = failures.join(u"; "_s);
        log().error(u"clearAllData: {0}"_s, reason);
        setError(error, reason);
        reopenAfterFileChange(reason);
        return false;
    }
    // The gate stays held: nothing may write a new file behind the exit.
    Q_EMIT m_database.fileReplaced();
    if (m_exitHandler)
        m_exitHandler();
    return true;
}

QString DatabaseFiles::keptFilePath() const
{
    return keptFilePath(m_database.directory(), m_database.clock());
}

QString DatabaseFiles::keptFilePath(const QString &directory, const Clock &clock)
{
    const QString stamp = clock.now().toUTC().toString(u"yyyyMMdd_HHmmss"_s);
    const QString prefix = QDir(directory).filePath(KEPT_FILE_PREFIX);
    QString kept = prefix + stamp + u".db"_s;
    for (int n = 2; QFile::exists(kept) || QFile::exists(SqliteFile::journalPath(kept)); ++n)
        kept = prefix + stamp + u"_%1.db"_s.arg(n);
    return kept;
}

QString DatabaseFiles::keepAside(const QString &path, QString *error)
{
    return keepAside(m_database.directory(), m_database.clock(), path, error);
}

QString DatabaseFiles::keepAside(
    const QString &directory, const Clock &clock, const QString &path, QString *error)
{
    const QString kept = keptFilePath(directory, clock);
    QString reason;
    if (!SqliteFile::moveFile(path, kept, &reason)) {
        setError(error, reason);
        return {};
    }
    // Moved together, the journal still belongs to its file.
    const QString journal = SqliteFile::journalPath(path);
    if (QFile::exists(journal) && !SqliteFile::moveFile(journal, SqliteFile::journalPath(kept), &reason)) {
        setError(error, reason);
        return {};
    }
    log().warn(u"The database file {0} is kept aside as {1}"_s, path, kept);
    return kept;
}

bool DatabaseFiles::recoverLiveJournal(
    const QString &directory, const Clock &clock, QString *error, QString *notice)
{
    const QString live = QDir(directory).filePath(Database::LIVE_FILE);
    const QString journal = SqliteFile::journalPath(live);
    if (!QFile::exists(journal))
        return true;
    if (!QFile::exists(live)) {
        // A journal without its file has nothing to restore.
        log().warn(u"A journal without its database file is removed: {0}"_s, journal);
        return SqliteFile::removeJournal(live, error);
    }
    log().warn(u"A journal was found beside the database file; it is played back on a copy first"_s);
    const QString copy = live + u".recovered"_s;
    QString reason;
    bool aloneEnrolled = false;
    const SqliteFile::JournalPlayback playback
        = SqliteFile::playJournalOnCopy(live, copy, &reason, &aloneEnrolled);
    if (playback == SqliteFile::JournalPlayback::Played) {
        // Renamed first: played again onto the result, the journal writes the
        // same pages back and changes nothing.
        if (renameOver(copy, live, &reason) && SqliteFile::removeJournal(live, &reason)) {
            log().info(u"The journal beside the database file was played back"_s);
            return true;
        }
        setError(error, reason);
        return false;
    }
    if (playback == SqliteFile::JournalPlayback::Stranger && aloneEnrolled) {
        // The file alone is the device's whole database; only the journal
        // is not its own, and the device stays enrolled with its edits.
        const QString keptJournal = SqliteFile::journalPath(keptFilePath(directory, clock));
        if (!SqliteFile::moveFile(journal, keptJournal, &reason)) {
            setError(error, reason);
            return false;
        }
        log().warn(u"The journal beside the database file does not belong to it; it is kept aside as {0}"_s,
            keptJournal);
        if (notice)
            *notice
                = u"the database file had a journal that does not belong to it; the journal is kept aside as %1"_s
                      .arg(QFileInfo(keptJournal).fileName());
        return true;
    }
    QString keptError;
    const QString kept = keepAside(directory, clock, live, &keptError);
    if (kept.isEmpty()) {
        setError(error, keptError);
        return false;
    }
    setError(error,
        u"the database file had a journal that does not belong to it; both are kept aside as %1"_s.arg(
            QFileInfo(kept).fileName()));
    return false;
}

bool DatabaseFiles::adminSwitchDb(const QString &file, QString *error, const PinCheck &acceptsPin)
{
    if (!QFile::exists(file)) {
        setError(error, u"no database file at %1"_s.arg(file));
        return false;
    }
    // A journal beside the chosen file may be its own (a write to it was cut
    // off) or a stranger's. Its own is played back on a copy; a stranger's is
    // left out and the file is judged alone. The chosen file and its journal
    // are never opened where they are, so they stay as they were.
    QString source = file;
    const QString played = m_database.liveFilePath() + u".chosen"_s;
    if (QFile::exists(SqliteFile::journalPath(file))) {
        QString reason;
        switch (SqliteFile::playJournalOnCopy(file, played, &reason)) {
        case SqliteFile::JournalPlayback::Played:
            log().info(u"adminSwitchDb: the journal beside {0} was played back on a copy"_s, file);
            source = played;
            break;
        case SqliteFile::JournalPlayback::Stranger:
            log().warn(
                u"adminSwitchDb: the journal beside {0} does not belong to it and is left out"_s, file);
            break;
        case SqliteFile::JournalPlayback::Failed:
            reason = u"the journal beside %1 could not be played back: %2"_s.arg(file, reason);
            log().error(u"adminSwitchDb: {0}"_s, reason);
            setError(error, reason);
            return false;
        }
    }
    if (!holdForFileChange(error)) {
        SqliteFile::removeFile(played);
        return false;
    }
    QString reason;
    const auto pinsAccepted = [&acceptsPin](const QString &path, QString *why) {
        return !acceptsPin || SqliteFile::checkStoredPins(path, acceptsPin, why);
    };
    const bool ok = SqliteFile::replaceLiveFile(
                        source, m_database.liveFilePath(), SqliteFile::Check::Chosen, &reason, pinsAccepted)
        == SqliteFile::ReplaceOutcome::Replaced;
    SqliteFile::removeFile(played);
    if (!ok) {
        log().error(u"adminSwitchDb: {0}"_s, reason);
        setError(error, reason);
    }
    reopenAfterFileChange(ok ? QString() : reason);
    return ok;
}

} // namespace qtx

#include "moc_DatabaseFiles.cpp"
