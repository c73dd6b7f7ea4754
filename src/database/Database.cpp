#include "database/Database.h"

#include "database/DatabaseError.h"
#include "database/DatabaseTransactionManager.h"
#include "database/SqlDates.h"
#include "database/SqlIdentifier.h"
#include "database/StoredSql.h"
#include "database/TransactionList.h"
#include "database/WriteGate.h"
#include "platform/core/ApplicationInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/StorageError.h"
#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/log/Logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.norvan.database.Database"_s);
    return logger;
}

const QString SQL_CREATE_USERS
    = u"CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT, pin TEXT, "
      "loggedindate DATE, last_sync_date DATE, locale TEXT, sync_url TEXT, sync_code TEXT, sync_profile "
      "TEXT, "
      "language TEXT)"_s;
const QString SQL_CREATE_DUAL = u"CREATE TABLE IF NOT EXISTS dual (seq NUMBER PRIMARY KEY)"_s;
const QString SQL_SEED_DUAL = u"INSERT OR IGNORE INTO dual (seq) VALUES (1)"_s;
const QString SQL_CREATE_DDL_STORAGE
    = u"CREATE TABLE IF NOT EXISTS ddl_storage (id TEXT PRIMARY KEY, sql_statement TEXT NOT NULL, "
      "object_type TEXT NOT NULL, object_name TEXT NOT NULL, create_date DATE NOT NULL, modify_date DATE "
      "NULL, "
      "modify_user TEXT NULL)"_s;
const QString SQL_REPLACE_USER
    = u"INSERT OR REPLACE INTO users (id, username, pin, loggedindate, last_sync_date, locale, sync_url, "
      "sync_code, sync_profile, language) VALUES (1, :username, :pin, :now, :now, :locale, :sync_url, "
      ":sync_code, :sync_profile, :locale)"_s;

enum class ReplaceOutcome { Replaced, CopyFailed, Refused, NoStorage };

// Moves a file that must survive a failure (the move leaves it where it was).
bool moveFile(const QString &from, const QString &to, QString *error)
{
    std::error_code code;
    std::filesystem::rename(
        std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), code);
    if (!code)
        return true;
    *error = u"cannot move %1 to %2: %3"_s.arg(from, to, QString::fromStdString(code.message()));
    return false;
}

// Puts a finished file in place in one step; the source goes on failure.
bool renameOver(const QString &from, const QString &to, QString *error)
{
    if (moveFile(from, to, error))
        return true;
    QFile::remove(from);
    return false;
}

enum class CopyCheck { None, Structure, Full };

// Copies a file into a new one, in the kernel where the platform allows. A
// copy that failed because the file could not grow says "not enough storage".
bool copyFile(const QString &source, const QString &target, QString *error, bool *outOfStorage = nullptr)
{
    Database::removeFile(target);
    QFile in(source);
    errno = 0;
    if (in.copy(target))
        return true;
    const int failure = errno;
    const QStorageInfo volume(QFileInfo(target).absolutePath());
    const bool full = StorageError::isOutOfStorage(failure)
        || (volume.isValid() && volume.bytesAvailable() < QFileInfo(source).size());
    *error = StorageError::describe(full,
        u"cannot copy %1 to %2: %3"_s.arg(source, target,
            failure != 0 ? QString::fromLocal8Bit(std::strerror(failure)) : in.errorString()));
    if (outOfStorage)
        *outOfStorage = full;
    QFile::remove(target);
    return false;
}

// Copies source beside the live file, checks the copy as asked, flushes it and
// renames it over the live file, so the live file is never half written, not
// even after a power cut: a rename can reach the disk before the data it names.
ReplaceOutcome replaceLiveFile(const QString &source, const QString &live, CopyCheck check, QString *error)
{
    const QString incoming = live + u".incoming"_s;
    bool full = false;
    if (!copyFile(source, incoming, error, &full))
        return full ? ReplaceOutcome::NoStorage : ReplaceOutcome::CopyFailed;
    const bool refused = (check == CopyCheck::Full && !Database::checkDatabaseFile(incoming, error))
        || (check == CopyCheck::Structure && !Database::checkDatabaseStructure(incoming, error));
    if (refused) {
        Database::removeFile(incoming);
        return ReplaceOutcome::Refused;
    }
    // A journal left beside the old file would be played back into the new one.
    if (!Database::removeJournal(live, error)) {
        Database::removeFile(incoming);
        return ReplaceOutcome::CopyFailed;
    }
    if (!WholeFile::flushToDisk(incoming, error)) {
        QFile::remove(incoming);
        return ReplaceOutcome::CopyFailed;
    }
    if (!renameOver(incoming, live, error))
        return ReplaceOutcome::CopyFailed;
    return ReplaceOutcome::Replaced;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}
} // namespace

Database::Database(QObject *parent)
    : Database(QString(), parent)
{ }

Database::Database(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_directory(directory)
    , m_gate(new WriteGate(this))
    , m_transactions(new TransactionList(this))
    , m_clock(&Clock::system())
{
    m_transactionManager = new DatabaseTransactionManager(this, true, this);
    m_transactionManager->setControl(m_transactions);
    m_swapTimer.setSingleShot(true);
    connect(&m_swapTimer, &QTimer::timeout, this, &Database::attemptSwapCopy);
    m_exitHandler = [] {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    };
}

Database::~Database()
{
    m_read.close();
}

QString Database::directory() const
{
    return m_directory.isEmpty() ? StoragePaths::storageDirectory() : m_directory;
}

QString Database::fileIn(QLatin1StringView name) const
{
    return QDir(directory()).filePath(name);
}

QString Database::liveFilePath() const
{
    return fileIn(LIVE_FILE);
}

QString Database::backupFilePath() const
{
    return fileIn(BACKUP_FILE);
}

QString Database::syncFilePath() const
{
    return fileIn(SYNC_FILE);
}

void Database::setExitHandler(std::function<void()> handler)
{
    m_exitHandler = std::move(handler);
}

void Database::setSwapRetryInterval(int milliseconds)
{
    m_swapRetryInterval = milliseconds;
}

void Database::setReadBusyTimeout(int milliseconds)
{
    // The read connection only ever waits for a commit in progress.
    m_readBusyTimeout = milliseconds;
    m_read.setBusyTimeout(milliseconds);
}

void Database::setClock(const Clock *clock)
{
    m_clock = clock ? clock : &Clock::system();
}

double Database::toJulianDay(const QDateTime &dateTime)
{
    return SqlDates::toJulianDay(dateTime);
}

QDateTime Database::fromJulianDay(double julianDay)
{
    return SqlDates::fromJulianDay(julianDay);
}

void Database::openConnection(std::function<void(bool, const QString &)> opened)
{
    const QString directory = this->directory();
    const QString path = liveFilePath();
    const Clock *clock = m_clock;
    Q_EMIT fileOpened();
    // The file work and the write connection run on the writer thread, so
    // the window is built meanwhile; only the read connection, which the UI
    // thread uses, opens here once they are done.
    WriteGate::OpenSteps steps;
    steps.before = [directory, clock] {
        WriteResult result;
        QString error;
        if (!recoverLiveJournal(directory, *clock, &error)) {
            result.ok = false;
            result.error = error;
        } else if (!QDir().mkpath(directory)) {
            result.ok = false;
            result.error = u"cannot create the directory %1"_s.arg(directory);
        }
        return result;
    };
    steps.after = [directory, path](SqliteConnection &connection) {
        WriteResult result;
        // Every save would fail on such a file, and the journal needs the folder.
        QFile probe(QDir(directory).filePath(u".write-probe"_s));
        const bool folderWritable = probe.open(QIODevice::WriteOnly);
        probe.remove();
        if (sqlite3_db_readonly(connection.handle(), "main") == 1 || !folderWritable) {
            result.ok = false;
            // In the engine's own words as well, so the start-up advice fits the cause.
            result.error = u"%1: the database file %2 or its folder is read-only"_s.arg(
                QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)), path);
            return result;
        }
        // The application's own tables, in the same job: the first screen
        // needs them, and a round trip through the UI thread would make it wait.
        Transaction tables = userTables();
        tables.addStatement(SQL_CREATE_DDL_STORAGE);
        return WriteGate::runTransaction(connection, tables);
    };
    m_gate->open(
        path, this,
        [this, path, opened = std::move(opened)](const WriteResult &result) {
            if (!result.ok) {
                opened(false, result.error);
                return;
            }
            QString error;
            if (!m_read.open(path, &error)) {
                opened(false, error);
                return;
            }
            m_read.setBusyTimeout(m_readBusyTimeout);
            opened(true, QString());
        },
        std::move(steps));
}

void Database::init(DatabaseResponder *responder)
{
    m_initResponder = responder;
    log().info(u"init: Opening Database Connection"_s);
    // Whatever the outcome, it reaches the responder from the event loop,
    // never before this returns: the caller may still be building its window.
    openConnection([this](bool ok, const QString &message) {
        if (!ok) {
            log().fatal(u"Database Initialization error. message={0}"_s, message);
            // The reason travels with the event so the start-up alert can say
            // why, instead of leaving the auditor with an empty window.
            if (m_initResponder)
                m_initResponder->dispatchEvent(DatabaseEvent::error(message));
            return;
        }
        if (m_initResponder)
            m_initResponder->dispatchEvent(DatabaseEvent::result(QString(TABLES_CREATED)));
    });
}

Transaction Database::userTables()
{
    Transaction tables;
    tables.addStatement(SQL_CREATE_USERS).addStatement(SQL_CREATE_DUAL).addStatement(SQL_SEED_DUAL);
    tables.tables = {u"users"_s, u"dual"_s};
    return tables;
}

void Database::queueUserTables()
{
    m_transactions->append(userTables());
}

SqlResult Database::executeQuery(
    const QString &sql, const QStringList &names, const QVariantList &values, bool catchErrors)
{
    return read(sql, names, values, catchErrors, nullptr);
}

SqlResult Database::executeStoredQuery(
    const QString &sql, const QStringList &names, const QVariantList &values)
{
    return read(sql, names, values, true, &m_storedSqlLimits);
}

SqlResult Database::read(const QString &sql, const QStringList &names, const QVariantList &values,
    bool catchErrors, const StatementLimits *limits)
{
    const bool bind = !names.isEmpty() && !values.isEmpty();
    if (bind && names.size() != values.size())
        throw DatabaseError(
            u"Unbalanced parameters in query, parameter names length %1 and values length %2"_s
                .arg(names.size())
                .arg(values.size()));
    if (m_sharedReads > 0)
        keepSharedRead();
    SqlResult rows;
    QString error;
    const QStringList boundNames = bind ? names : QStringList();
    const QVariantList boundValues = bind ? values : QVariantList();
    const bool ok = limits ? m_read.queryWithin(*limits, sql, boundNames, boundValues, &rows, &error)
                           : m_read.query(sql, boundNames, boundValues, &rows, &error, true);
    if (!ok) {
        log().warn(u"executeQuery: read refused: {0}; sql={1}"_s, error, sql);
        if (!catchErrors)
            throw DatabaseError(error);
        return {};
    }
    return rows;
}

void Database::keepSharedRead()
{
    if (!m_read.isOpen())
        return;
    if (m_read.inTransaction()) {
        if (m_sharedReadAge.elapsed() < SHARED_READ_LIMIT_MS)
            return;
        // A commit waiting for the lock gets its turn now, not when the run of reads ends.
        endSharedRead();
    }
    QString error;
    if (m_read.execute(u"BEGIN"_s, &error))
        m_sharedReadAge.start();
    else
        log().warn(u"executeQuery: reads go on one by one: {0}"_s, error);
}

void Database::endSharedRead()
{
    if (m_read.isOpen() && m_read.inTransaction())
        m_read.execute(u"COMMIT"_s);
}

void Database::beginSharedReads()
{
    ++m_sharedReads;
}

void Database::endSharedReads()
{
    if (--m_sharedReads == 0)
        endSharedRead();
}

void Database::executeNonQuery(
    const QString &sql, const QStringList &names, const QVariantList &values, DatabaseResponder *responder)
{
    const bool bind = !names.isEmpty() && !values.isEmpty();
    SqlStatement statement(sql, bind ? names : QStringList(), bind ? values : QVariantList());
    QPointer<DatabaseResponder> target(responder);
    m_gate->submitStatement(std::move(statement), this, [this, target](const WriteResult &result) {
        if (!result.ok) {
            log().error(u"executeNonQuery: SQL Error found, {0}"_s, result.error);
            if (target)
                target->dispatchEvent(DatabaseEvent::error(result.error));
            return;
        }
        if (target)
            target->dispatchEvent(DatabaseEvent::result(QVariantMap{
                {u"rowsAffected"_s, result.rowsAffected}, {u"lastInsertRowID"_s, result.lastInsertRowId}}));
    });
}

void Database::executeTypedStatement(
    const QString &sql, QObject *context, std::function<void(const TypedStatementResult &)> done)
{
    TypedStatementResult outcome;
    switch (StoredSql::classifyTyped(*this, sql, &outcome.error)) {
    case StoredSql::TypedKind::Refused:
        log().warn(u"executeTypedStatement: refused: {0}"_s, outcome.error);
        done(outcome);
        return;
    case StoredSql::TypedKind::Read:
        if (m_sharedReads > 0)
            keepSharedRead();
        outcome.ok = m_read.query(sql, {}, {}, &outcome.rows, &outcome.error, true);
        if (!outcome.ok)
            log().warn(u"executeTypedStatement: {0}"_s, outcome.error);
        done(outcome);
        return;
    case StoredSql::TypedKind::Write:
        break;
    }
    Transaction transaction;
    transaction.addStatement(sql);
    m_gate->submit(std::move(transaction), context, [done = std::move(done)](const WriteResult &result) {
        TypedStatementResult written;
        written.wrote = true;
        written.ok = result.ok;
        written.error = result.error;
        written.rowsAffected = result.rowsAffected;
        if (!result.ok)
            log().warn(u"executeTypedStatement: {0}"_s, result.error);
        done(written);
    });
}

bool Database::backupTo(const QString &path, QString *error)
{
    const auto failed = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!m_read.isOpen())
        return failed(u"the database is not open"_s);
    QFile::remove(path);
    sqlite3 *target = nullptr;
    if (sqlite3_open_v2(
            path.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        return failed(reason);
    }
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", m_read.handle(), "main");
    if (!backup) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        return failed(reason);
    }
    // All pages in one step: the copy is of one committed state.
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    const QString reason = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    if (rc != SQLITE_DONE) {
        QFile::remove(path);
        return failed(reason);
    }
    return true;
}

bool Database::checkForUser()
{
    SqlResult rows;
    QString error;
    if (!m_read.query(u"SELECT username, language FROM users"_s, {}, {}, &rows, &error, true))
        throw DatabaseError(error);
    if (rows.isEmpty()) {
        log().info(u"checkForUser: User not found, return false"_s);
        return false;
    }
    const QString username = rows.first().text(u"username"_s);
    ApplicationInfo::setLoggingUsername(username);
    Q_EMIT userFound(username, rows.first().text(u"language"_s));
    return true;
}

QString Database::getUserLocale()
{
    const SqlResult rows = executeQuery(u"SELECT locale FROM users"_s);
    const QString locale = rows.isEmpty() ? QString() : rows.first().text(u"locale"_s);
    return locale.isEmpty() ? QString(DEFAULT_LOCALE) : locale;
}

void Database::createUserTable()
{
    queueUserTables();
}

void Database::initializeUsers(const QString &username, const QString &pin, const QString &syncUrl,
    const QString &locale, const QString &syncCode, const QString &syncProfile)
{
    Transaction restore;
    restore.addStatement(SQL_CREATE_USERS).addStatement(SQL_CREATE_DUAL).addStatement(SQL_SEED_DUAL);
    if (!username.isEmpty()) {
        restore.addStatement(SQL_REPLACE_USER,
            {u":username"_s, u":pin"_s, u":now"_s, u":locale"_s, u":sync_url"_s, u":sync_code"_s,
                u":sync_profile"_s},
            {username, pin, m_clock->now(), locale, syncUrl, syncCode, syncProfile});
    }
    restore.tables = {u"users"_s, u"dual"_s};
    m_transactions->append(restore);
}

QString Database::usersTableSql()
{
    return SQL_CREATE_USERS;
}

bool Database::setBackupDatabase(QString *error)
{
    const QString live = liveFilePath();
    if (!QFile::exists(live))
        return true;
    if (!m_read.isOpen()) {
        setError(error, u"the database is not open"_s);
        return false;
    }
    const QString backup = backupFilePath();
    const QString incoming = backup + u".incoming"_s;
    // A read transaction holds the file still while its bytes are copied: in
    // rollback-journal mode a writer changes the file only under an exclusive
    // lock, which waits for the read to end, so the copy is one committed state.
    QString reason;
    SqlResult rows;
    if (!m_read.execute(u"BEGIN"_s, &reason)
        || !m_read.query(u"SELECT count(*) FROM sqlite_master"_s, {}, {}, &rows, &reason)) {
        m_read.execute(u"ROLLBACK"_s);
        log().error(u"setBackupDatabase: the database cannot be read: {0}"_s, reason);
        setError(error, reason);
        return false;
    }
    const bool copied = copyFile(live, incoming, &reason);
    m_read.execute(u"COMMIT"_s);
    // The backup matters only while this process runs a synchronisation, so it
    // is not flushed to the disk; the rename still keeps it whole.
    if (!copied || !removeJournal(backup, &reason) || !renameOver(incoming, backup, &reason)) {
        QFile::remove(incoming);
        log().error(u"setBackupDatabase: backup failed: {0}"_s, reason);
        setError(error, reason);
        return false;
    }
    return true;
}

bool Database::holdForFileChange(QString *error)
{
    // A swap in progress, or all data cleared: the files are not ours to change.
    if (m_swapInProgress || m_gate->isHeld()) {
        setError(error, u"a database swap is in progress or the database is closed"_s);
        return false;
    }
    m_read.close();
    if (!m_gate->acquireBlocking()) {
        const QString reason = u"the writes in flight did not finish"_s;
        setError(error, reason);
        reopenAfterFileChange(reason);
        return false;
    }
    return true;
}

void Database::reopenAfterFileChange(const QString &failure)
{
    Q_EMIT fileReplaced();
    Q_EMIT fileOpened();
    const QString path = liveFilePath();
    QString error;
    if (m_read.open(path, &error))
        m_read.setBusyTimeout(m_readBusyTimeout);
    else
        log().error(u"reopen: the read connection cannot open: {0}"_s, error);
    // The writes held for a synchronisation run now, on whatever file is live.
    m_syncHold = false;
    disconnect(m_holdOwnerConnection);
    m_gate->release(path, this, [this, failure](const WriteResult &result) {
        m_swapInProgress = false;
        if (!failure.isEmpty()) {
            Q_EMIT this->error(failure);
            return;
        }
        if (!result.ok) {
            log().error(u"reopen: the write connection cannot open: {0}"_s, result.error);
            Q_EMIT this->error(result.error);
            return;
        }
        if (isSignalConnected(QMetaMethod::fromSignal(&Database::complete)))
            log().info(u"openConnection::onConnOpen: Connection set, sending completion event"_s);
        Q_EMIT complete();
    });
}

bool Database::switchToBackup(QString *error)
{
    if (!holdForFileChange(error))
        return false;
    const QString backup = backupFilePath();
    QString reason;
    if (!QFile::exists(backup))
        reason = u"there is no backup database"_s;
    else if (replaceLiveFile(backup, liveFilePath(), CopyCheck::None, &reason) == ReplaceOutcome::Replaced)
        reason.clear();
    if (!reason.isEmpty()) {
        log().error(u"switchToBackup: {0}"_s, reason);
        setError(error, reason);
    }
    // A failed restore reopens the live file as it is and says so by error().
    reopenAfterFileChange(reason);
    return reason.isEmpty();
}

void Database::holdWritesForSync(QObject *owner)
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
    m_gate->acquire(this, [this] {
        m_syncHoldGranted = true;
        if (m_releaseOnGrant) {
            m_releaseOnGrant = false;
            m_syncHold = false;
            m_gate->release(liveFilePath());
            m_jobsAtRelease = m_gate->submittedJobs();
        } else if (m_swapOnGrant) {
            m_swapOnGrant = false;
            attemptSwapCopy();
        }
    });
}

void Database::releaseWritesHold()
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
    m_gate->release(liveFilePath());
    m_jobsAtRelease = m_gate->submittedJobs();
}

bool Database::resumeWritesHold(QObject *owner)
{
    if (m_syncHold)
        return true;
    if (m_gate->submittedJobs() != m_jobsAtRelease)
        return false;
    holdWritesForSync(owner);
    return true;
}

bool Database::completeSyncSwitch(const QString &file, QString *error, SwapCheck check, UnsentRows unsent)
{
    if (m_swapInProgress || (m_gate->isHeld() && !m_syncHold)) {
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
    m_read.close();
    if (!m_syncHold)
        m_gate->acquire(this, [this] { attemptSwapCopy(); });
    else if (m_syncHoldGranted)
        attemptSwapCopy();
    else
        m_swapOnGrant = true;
    return true;
}

void Database::attemptSwapCopy()
{
    const QString source = m_swapFile;
    const QString live = liveFilePath();
    const CopyCheck check = m_swapCheck == SwapCheck::SourceChecked ? CopyCheck::Structure : CopyCheck::Full;
    const QString kept = m_swapUnsent == UnsentRows::KeepAside ? keptFilePath() : QString();
    m_gate->runExclusive(
        [this, source, live, check, kept] {
            WriteResult result;
            QString reason;
            if (!kept.isEmpty() && mayHoldUnsentRows(live)) {
                bool full = false;
                if (!copyFile(live, kept, &reason, &full)) {
                    result.ok = false;
                    result.data = int(full ? ReplaceOutcome::NoStorage : ReplaceOutcome::CopyFailed);
                    result.error = reason;
                    return result;
                }
                log().warn(u"The replaced database may hold unsent changes; it is kept as {0}"_s, kept);
            }
            const ReplaceOutcome outcome = replaceLiveFile(source, live, check, &reason);
            result.ok = outcome == ReplaceOutcome::Replaced;
            result.data = int(outcome);
            result.error = reason;
            return result;
        },
        this, [this](const WriteResult &result) { onSwapAttempt(result); });
}

void Database::onSwapAttempt(const WriteResult &result)
{
    if (result.ok) {
        reopenAfterFileChange();
        return;
    }
    if (ReplaceOutcome(result.data.toInt()) == ReplaceOutcome::Refused) {
        log().error(u"completeSyncSwitch: the downloaded database is refused: {0}"_s, result.error);
        reopenAfterFileChange(result.error);
        return;
    }
    log().error(u"Error copying complete database sync file, message={0}"_s, result.error);
    // A full disk stays full for the next attempt.
    if (ReplaceOutcome(result.data.toInt()) != ReplaceOutcome::NoStorage
        && m_swapRetries < SWAP_MAX_RETRIES) {
        ++m_swapRetries;
        m_swapTimer.start(m_swapRetryInterval);
        return;
    }
    reopenAfterFileChange(result.error);
}

bool Database::clearAllData(QString *error)
{
    if (!holdForFileChange(error))
        return false;
    QStringList failures;
    const QString live = liveFilePath();
    const QString backup = backupFilePath();
    for (const QString &path : {backup + u".incoming"_s, backup, syncFilePath(), live + u".incoming"_s}) {
        QString reason;
        if (!removeFile(path, &reason))
            failures.append(reason);
    }
    // The live file goes last, and only when everything else went: a clearing
    // that fails part way leaves the device with its data and its user.
    if (QString reason; failures.isEmpty() && !removeFile(live, &reason))
        failures.append(reason);
    if (!failures.isEmpty()) {
        const QString reason = failures.join(u"; "_s);
        log().error(u"clearAllData: {0}"_s, reason);
        setError(error, reason);
        reopenAfterFileChange(reason);
        return false;
    }
    // The gate stays held: nothing may write a new file behind the exit.
    Q_EMIT fileReplaced();
    if (m_exitHandler)
        m_exitHandler();
    return true;
}

QString Database::journalPath(const QString &path)
{
    return path + u"-journal"_s;
}

bool Database::removeJournal(const QString &path, QString *error)
{
    const QString journal = journalPath(path);
    QFile file(journal);
    if (!file.exists() || file.remove())
        return true;
    setError(error, u"cannot delete %1: %2"_s.arg(journal, file.errorString()));
    return false;
}

bool Database::removeFile(const QString &path, QString *error)
{
    // The journal goes first: a file left without its journal is at worst
    // stale, a journal left without its file would be played into the next one.
    if (!removeJournal(path, error))
        return false;
    QFile file(path);
    if (!file.exists() || file.remove())
        return true;
    setError(error, u"cannot delete %1: %2"_s.arg(path, file.errorString()));
    return false;
}

QString Database::keptFilePath() const
{
    return keptFilePath(directory(), *m_clock);
}

QString Database::keptFilePath(const QString &directory, const Clock &clock)
{
    const QString stamp = clock.now().toUTC().toString(u"yyyyMMdd_HHmmss"_s);
    const QString prefix = QDir(directory).filePath(KEPT_FILE_PREFIX);
    QString kept = prefix + stamp + u".db"_s;
    for (int n = 2; QFile::exists(kept) || QFile::exists(journalPath(kept)); ++n)
        kept = prefix + stamp + u"_%1.db"_s.arg(n);
    return kept;
}

QString Database::keepAside(const QString &path, QString *error)
{
    return keepAside(directory(), *m_clock, path, error);
}

QString Database::keepAside(const QString &directory, const Clock &clock, const QString &path, QString *error)
{
    const QString kept = keptFilePath(directory, clock);
    QString reason;
    if (!moveFile(path, kept, &reason)) {
        setError(error, reason);
        return {};
    }
    // Moved together, the journal still belongs to its file.
    if (QFile::exists(journalPath(path)) && !moveFile(journalPath(path), journalPath(kept), &reason)) {
        setError(error, reason);
        return {};
    }
    log().warn(u"The database file {0} is kept aside as {1}"_s, path, kept);
    return kept;
}

bool Database::mayHoldUnsentRows(const QString &path)
{
    if (!QFile::exists(path))
        return false;
    SqliteConnection connection;
    SqlResult tables;
    if (!connection.openReadOnly(path)
        || !connection.query(
            u"SELECT m.name AS name FROM sqlite_master m WHERE m.type = 'table' AND "
            "(lower(m.name) = 'user_deletes' OR EXISTS (SELECT 1 FROM pragma_table_info(m.name) "
            "c WHERE upper(c.name) = 'DIRTY_FLG'))"_s,
            {}, {}, &tables))
        return true;
    for (const SqlRow &table : tables) {
        const QString name = table.text(u"name"_s);
        const QString sql = name.compare(u"user_deletes"_s, Qt::CaseInsensitive) == 0
            ? u"SELECT 1 AS found FROM %1 LIMIT 1"_s.arg(SqlIdentifier::quoted(name))
            : u"SELECT 1 AS found FROM %1 WHERE DIRTY_FLG = 'Y' LIMIT 1"_s.arg(SqlIdentifier::quoted(name));
        SqlResult rows;
        if (!connection.query(sql, {}, {}, &rows) || !rows.isEmpty())
            return true;
    }
    return false;
}

namespace {

// What a file holds that a journal's playback must not take away.
struct HeldContent {
    bool readable = false;
    bool userRow = false;
    bool coreTables = false;
};

HeldContent heldContent(SqliteConnection &connection)
{
    HeldContent held;
    SqlResult rows;
    if (!connection.query(u"PRAGMA integrity_check"_s, {}, {}, &rows) || rows.isEmpty()
        || rows.first().text(u"integrity_check"_s) != u"ok")
        return held;
    held.readable = true;
    rows.clear();
    held.userRow = connection.query(u"SELECT count(*) AS n FROM users"_s, {}, {}, &rows) && !rows.isEmpty()
        && rows.first().integer(u"n"_s) > 0;
    rows.clear();
    if (connection.query(
            u"SELECT lower(name) AS name FROM sqlite_master WHERE type = 'table'"_s, {}, {}, &rows)) {
        QStringList present;
        for (const SqlRow &row : rows)
            present.append(row.text(u"name"_s));
        held.coreTables = true;
        for (const QString &table : Database::requiredServerTables())
            held.coreTables = held.coreTables && present.contains(table);
    }
    return held;
}

enum class JournalPlayback { Played, Stranger, Failed };

// Plays the journal beside `file` back onto a copy at `copy`, leaving the file
// and its journal as they are. Played: the result keeps what the file held
// without the journal (it was the file's own), and `copy` holds it with no
// journal beside it. Otherwise `copy` is gone: a journal whose playback would
// take that away is a stranger's, and one that could not be tried is Failed.
JournalPlayback playJournalOnCopy(const QString &file, const QString &copy, QString *reason)
{
    const QString plain = copy + u".plain"_s;
    bool ok = copyFile(file, plain, reason) && copyFile(file, copy, reason)
        && QFile::copy(Database::journalPath(file), Database::journalPath(copy));
    const bool tried = ok;
    HeldContent before;
    HeldContent after;
    if (ok) {
        SqliteConnection connection;
        if (connection.openReadOnly(plain))
            before = heldContent(connection);
        connection.close();
        // A connection that may write plays a hot journal back at its first
        // read; one the engine does not take for hot (cut off before its
        // header was complete) stays and changes nothing.
        ok = connection.open(copy, reason);
        if (ok)
            after = heldContent(connection);
        connection.close();
        ok = ok && Database::removeJournal(copy, reason);
    }
    Database::removeFile(plain);
    // What the file held without the journal must still be there after it;
    // when the file alone cannot be read, the result must hold the user row
    // and the core tables of an enrolled device.
    const bool needUser = !before.readable || before.userRow;
    const bool needCore = !before.readable || before.coreTables;
    if (ok && after.readable && (!needUser || after.userRow) && (!needCore || after.coreTables))
        return JournalPlayback::Played;
    Database::removeFile(copy);
    return tried && ok ? JournalPlayback::Stranger : JournalPlayback::Failed;
}

} // namespace

bool Database::recoverLiveJournal(const QString &directory, const Clock &clock, QString *error)
{
    const QString live = QDir(directory).filePath(LIVE_FILE);
    const QString journal = journalPath(live);
    if (!QFile::exists(journal))
        return true;
    if (!QFile::exists(live)) {
        // A journal without its file has nothing to restore.
        log().warn(u"A journal without its database file is removed: {0}"_s, journal);
        return removeJournal(live, error);
    }
    log().warn(u"A journal was found beside the database file; it is played back on a copy first"_s);
    const QString copy = live + u".recovered"_s;
    QString reason;
    if (playJournalOnCopy(live, copy, &reason) == JournalPlayback::Played) {
        // Renamed first: played again onto the result, the journal writes the
        // same pages back and changes nothing.
        if (renameOver(copy, live, &reason) && removeJournal(live, &reason)) {
            log().info(u"The journal beside the database file was played back"_s);
            return true;
        }
        setError(error, reason);
        return false;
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

bool Database::adminSwitchDb(const QString &file, QString *error)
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
    const QString played = liveFilePath() + u".chosen"_s;
    if (QFile::exists(journalPath(file))) {
        QString reason;
        switch (playJournalOnCopy(file, played, &reason)) {
        case JournalPlayback::Played:
            log().info(u"adminSwitchDb: the journal beside {0} was played back on a copy"_s, file);
            source = played;
            break;
        case JournalPlayback::Stranger:
            log().warn(
                u"adminSwitchDb: the journal beside {0} does not belong to it and is left out"_s, file);
            break;
        case JournalPlayback::Failed:
            reason = u"the journal beside %1 could not be played back: %2"_s.arg(file, reason);
            log().error(u"adminSwitchDb: {0}"_s, reason);
            setError(error, reason);
            return false;
        }
    }
    if (!holdForFileChange(error)) {
        removeFile(played);
        return false;
    }
    QString reason;
    const bool ok
        = replaceLiveFile(source, liveFilePath(), CopyCheck::Full, &reason) == ReplaceOutcome::Replaced;
    removeFile(played);
    if (!ok) {
        log().error(u"adminSwitchDb: {0}"_s, reason);
        setError(error, reason);
    }
    reopenAfterFileChange(ok ? QString() : reason);
    return ok;
}

QStringList Database::requiredServerTables()
{
    return {u"nv_audit_templates"_s, u"nv_visits"_s, u"nv_audits"_s, u"nv_sync_tables"_s, u"user_deletes"_s};
}

bool Database::checkDatabaseFile(const QString &path, QString *error)
{
    return checkFile(path, true, error);
}

bool Database::checkFile(const QString &path, bool withIntegrityCheck, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0) {
        setError(error, u"%1 is missing or empty"_s.arg(path));
        return false;
    }
    SqliteConnection connection;
    QString reason;
    if (!connection.openReadOnly(path, &reason)) {
        setError(error, reason);
        return false;
    }
    SqlResult rows;
    if (withIntegrityCheck && !connection.query(u"PRAGMA integrity_check"_s, {}, {}, &rows, &reason)) {
        setError(error, u"%1 is not a usable database: %2"_s.arg(path, reason));
        return false;
    }
    if (withIntegrityCheck && (rows.isEmpty() || rows.first().text(u"integrity_check"_s) != u"ok")) {
        setError(error,
            u"%1 fails the integrity check: %2"_s.arg(
                path, rows.isEmpty() ? QString() : rows.first().text(u"integrity_check"_s)));
        return false;
    }
    rows.clear();
    if (!connection.query(u"SELECT lower(name) AS name FROM sqlite_master WHERE type = 'table'"_s, {}, {},
            &rows, &reason)) {
        setError(error, reason);
        return false;
    }
    QStringList present;
    for (const SqlRow &row : std::as_const(rows))
        present.append(row.text(u"name"_s));
    QStringList missing;
    for (const QString &table : requiredServerTables()) {
        if (!present.contains(table))
            missing.append(table);
    }
    if (!missing.isEmpty()) {
        setError(error, u"%1 lacks the tables %2"_s.arg(path, missing.join(u", "_s)));
        return false;
    }
    return true;
}

bool Database::checkDatabaseStructure(const QString &path, QString *error)
{
    return checkFile(path, false, error);
}

QList<TableSchema> Database::loadSchema()
{
    QString error;
    QList<TableSchema> schema = m_read.loadSchema(&error);
    if (!error.isEmpty())
        log().warn(u"loadSchema: {0}"_s, error);
    return schema;
}

bool Database::waitForWrites(int timeoutMs)
{
    // The writes waited for may need the lock a run of reads holds; the next
    // read takes a new one.
    endSharedRead();
    return m_gate->waitForIdle(timeoutMs);
}

} // namespace qtx

#include "moc_Database.cpp"
