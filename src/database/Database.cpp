/*
 * Serves one SQLite file through two connections: reads run synchronously on m_read, while writes
 * are handed to WriteGate and report back through a callback. Opening recovers the journal and
 * creates the tables on the writer thread, then opens m_read, so a first read has to wait until
 * that chain has succeeded. Reads made inside a shared scope ride on one read transaction, which
 * is renewed when it grows old and released before waiting for writes. Later table setup and
 * enrolment go through TransactionList instead of straight to the gate.
 */
#include "database/Database.h"

#include "database/DatabaseError.h"
#include "database/DatabaseTransactionManager.h"
#include "database/SqlDates.h"
#include "database/StoredSql.h"
#include "database/TransactionList.h"
#include "database/WriteGate.h"
#include "platform/core/ApplicationInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/StoragePaths.h"
#include "platform/log/Logger.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <sqlite3.h>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// Built at first use, so logging does not depend on the order in which translation units
// initialise their statics.
const Logger &log()
{
    static const Logger logger(u"org.qtx.norvan.database.Database"_s);
    return logger;
}

// IF NOT EXISTS lets this run at every open. A file that already has the table keeps it as it is,
// so a column added here does not reach such a file.
const QString SQL_CREATE_USERS
    = u"CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT, pin TEXT, "
      "loggedindate DATE, last_sync_date DATE, locale TEXT, sync_url TEXT, sync_code TEXT, sync_profile "
      "TEXT, "
      "language TEXT)"_s;
const QString SQL_CREATE_DUAL = u"CREATE TABLE IF NOT EXISTS dual (seq NUMBER PRIMARY KEY)"_s;
// The primary key on seq turns a second insert of 1 into nothing, so repeated seeding leaves this
// row single.
const QString SQL_SEED_DUAL = u"INSERT OR IGNORE INTO dual (seq) VALUES (1)"_s;
const QString SQL_CREATE_DDL_STORAGE
    = u"CREATE TABLE IF NOT EXISTS ddl_storage (id TEXT PRIMARY KEY, sql_statement TEXT NOT NULL, "
      "object_type TEXT NOT NULL, object_name TEXT NOT NULL, create_date DATE NOT NULL, modify_date DATE "
      "NULL, "
      "modify_user TEXT NULL)"_s;
// The fixed id 1 makes a new enrolment overwrite the previous row instead of adding one. Ten
// columns are filled from seven names: :now and :locale each appear twice, and SQLite gives a
// repeated named parameter one slot.
const QString SQL_REPLACE_USER
    = u"INSERT OR REPLACE INTO users (id, username, pin, loggedindate, last_sync_date, locale, sync_url, "
      "sync_code, sync_profile, language) VALUES (1, :username, :pin, :now, :now, :locale, :sync_url, "
      ":sync_code, :sync_profile, :locale)"_s;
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
    // Both helpers receive this object, so they are built in the body, once the gate, the list and
    // the clock are set.
    m_transactionManager = new DatabaseTransactionManager(this, true, this);
    m_transactionManager->setControl(m_transactions);
    m_files = new DatabaseFiles(*this);
}

Database::~Database()
{
    // Closed before QObject's destructor deletes any children, so no read lock is held while they
    // wind down.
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

void Database::setReadBusyTimeout(int milliseconds)
{
    // The read connection only ever waits for a commit in progress.
    m_readBusyTimeout = milliseconds;
    // Takes effect at once on a connection that is open; the stored value is what
    // openReadConnection gives the next one.
    m_read.setBusyTimeout(milliseconds);
}

bool Database::openReadConnection(QString *error)
{
    if (!m_read.open(liveFilePath(), error))
        return false;
    m_read.setBusyTimeout(m_readBusyTimeout);
    return true;
}

// Null restores the system clock, which keeps m_clock non-null for clock() and initializeUsers, as
// both dereference it unchecked. An open already under way keeps the clock it captured.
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

// Works in three stages: `before` and `after` run on the writer thread around the opening of the
// write connection, then the completion opens the read connection. A failure at any stage reaches
// `opened` as false with its reason, and the later stages are not carried out.
void Database::openConnection(std::function<void(bool, const QString &)> opened)
{
    // Copied to locals because the steps run on the writer thread and must not read this object's
    // members. The clock is captured as a pointer, so it has to outlive the open.
    const QString directory = this->directory();
    const QString path = liveFilePath();
    const Clock *clock = m_clock;
    // Written on the writer thread before the job's completion is posted back.
    auto notice = std::make_shared<QString>();
    m_openNotice.clear();
    // Sent as the opening starts, not when it has succeeded: a directly connected slot runs before
    // any file work is submitted.
    Q_EMIT fileOpened();
    // The file work and the write connection run on the writer thread, so
    // the window is built meanwhile; only the read connection, which the UI
    // thread uses, opens here once they are done.
    WriteGate::OpenSteps steps;
    steps.before = [directory, clock, notice] {
        WriteResult result;
        QString error;
        // Recovery has to come before the connection opens, since SQLite acts on a leftover
        // journal as soon as it first reads the file.
        if (!DatabaseFiles::recoverLiveJournal(directory, *clock, &error, notice.get())) {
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
        // userTables() is static and uses only constants, so it can be called on the writer
        // thread. Adding ddl_storage here keeps it out of the sets built by queueUserTables.
        tables.addStatement(SQL_CREATE_DDL_STORAGE);
        return WriteGate::runTransaction(connection, tables);
    };
    m_gate->open(
        path, this,
        [this, path, notice, opened = std::move(opened)](const WriteResult &result) {
            // Taken over before the result is checked, so openNotice() also tells of a journal set
            // aside when the open itself then failed.
            m_openNotice = *notice;
            if (!result.ok) {
                opened(false, result.error);
                return;
            }
            QString error;
            if (!openReadConnection(&error)) {
                opened(false, error);
                return;
            }
            opened(true, QString());
        },
        std::move(steps));
}

void Database::init(DatabaseResponder *responder)
{
    // Held in a QPointer, so a responder destroyed while the file work runs is skipped rather than
    // called.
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
    // Order matters: dual has to exist before its row is inserted.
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
    const QString &sql, const QStringList &names, const QVariantList &values, QString *stoppedBy)
{
    return read(sql, names, values, true, &m_storedSqlLimits, stoppedBy);
}

SqlResult Database::executeStoredQuery(const StatementLimits &limits, const QString &sql,
    const QStringList &names, const QVariantList &values, QString *stoppedBy)
{
    return read(sql, names, values, true, &limits, stoppedBy);
}

// Serves both executeQuery and executeStoredQuery: null limits choose the plain query, others the
// bounded one. A failed read and one without rows both come back empty; the log, stoppedBy, or the
// exception when catchErrors is false tells them apart.
SqlResult Database::read(const QString &sql, const QStringList &names, const QVariantList &values,
    bool catchErrors, const StatementLimits *limits, QString *stoppedBy)
{
    // Binding is all or nothing. Three names with no values run the statement unbound, while three
    // names with two values throw.
    const bool bind = !names.isEmpty() && !values.isEmpty();
    if (bind && names.size() != values.size())
        throw DatabaseError(
            u"Unbalanced parameters in query, parameter names length %1 and values length %2"_s
                .arg(names.size())
                .arg(values.size()));
    // Comes before the query so that the query falls inside the shared transaction.
    if (m_sharedReads > 0)
        keepSharedRead();
    SqlResult rows;
    QString error;
    const QStringList boundNames = bind ? names : QStringList();
    const QVariantList boundValues = bind ? values : QVariantList();
    bool stopped = false;
    const bool ok = limits
        ? m_read.queryWithin(*limits, sql, boundNames, boundValues, &rows, &error, &stopped)
        : m_read.query(sql, boundNames, boundValues, &rows, &error, true);
    // Written only when a limit ended the statement; an ordinary SQL error leaves the caller's
    // string untouched.
    if (stopped && stoppedBy)
        *stoppedBy = error;
    if (!ok) {
        log().warn(u"executeQuery: read refused: {0}; sql={1}"_s, error, sql);
        if (!catchErrors)
            throw DatabaseError(error);
        return {};
    }
    return rows;
}

// Makes sure a read transaction is open and not too old. With the limit at 100 ms, a read 40 ms
// into the run joins the open transaction, while one at 120 ms commits it and begins another,
// which may see newer data. Age is checked only as a read starts, so one long query is not cut
// short.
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
    // A plain BEGIN is deferred: the snapshot is fixed by the first read after it, not here. If it
    // fails, the reads still run, but each sees its own state of the file.
    if (m_read.execute(u"BEGIN"_s, &error))
        m_sharedReadAge.start();
    else
        log().warn(u"executeQuery: reads go on one by one: {0}"_s, error);
}

void Database::endSharedRead()
{
    // Asks the connection itself whether a transaction is open, so a call with none does nothing,
    // and waitForWrites can end a run while its scope is still counted.
    if (m_read.isOpen() && m_read.inTransaction())
        m_read.execute(u"COMMIT"_s);
}

void Database::beginSharedReads()
{
    // Only counts. The transaction is begun by the first read, so a scope that reads nothing opens
    // none.
    ++m_sharedReads;
}

void Database::endSharedReads()
{
    // Scopes nest: with two open, ending the inner one goes from 2 to 1 and keeps the transaction,
    // and ending the outer one reaches 0 and releases it. Each call must pair with one
    // beginSharedReads.
    if (--m_sharedReads == 0)
        endSharedRead();
}

void Database::executeNonQuery(
    const QString &sql, const QStringList &names, const QVariantList &values, DatabaseResponder *responder)
{
    const bool bind = !names.isEmpty() && !values.isEmpty();
    SqlStatement statement(sql, bind ? names : QStringList(), bind ? values : QVariantList());
    // The outcome arrives later, when the responder may be gone. Its event is then dropped, but a
    // failure is still logged.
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
    // Refused text and reads finish inside the switch and call `done` directly, without using
    // `context`; only a write goes on to the gate.
    switch (StoredSql::classifyTyped(*this, sql, &outcome.error)) {
    case StoredSql::TypedKind::Refused:
        log().warn(u"executeTypedStatement: refused: {0}"_s, outcome.error);
        done(outcome);
        return;
    case StoredSql::TypedKind::Read:
        if (m_sharedReads > 0)
            keepSharedRead();
        // Typed text may be as endless as stored SQL; stopped, it fails like any other.
        outcome.ok = m_read.queryWithin(m_storedSqlLimits, sql, {}, {}, &outcome.rows, &outcome.error);
        if (!outcome.ok)
            log().warn(u"executeTypedStatement: {0}"_s, outcome.error);
        done(outcome);
        return;
    case StoredSql::TypedKind::Write:
        break;
    }
    // Within the budget, so an endless write cannot hold every later save behind it.
    SqlStatement statement(sql);
    statement.limits = m_storedSqlLimits;
    Transaction transaction;
    transaction.addStatement(statement);
    m_gate->submit(std::move(transaction), context, [done = std::move(done)](const WriteResult &result) {
        TypedStatementResult written;
        // Marks the path taken, not success: a failed write has wrote true and ok false.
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
    // Removed so the open below creates a new file. This comes before the copy is known to work,
    // so an earlier copy at this path is gone even when the backup fails.
    QFile::remove(path);
    sqlite3 *target = nullptr;
    if (sqlite3_open_v2(
            path.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails; the reason is read from it,
        // and it still has to be closed.
        const QString reason = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        return failed(reason);
    }
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", m_read.handle(), "main");
    if (!backup) {
        // A failed init records its error on the destination connection, not on the source.
        const QString reason = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        return failed(reason);
    }
    // All pages in one step: the copy is of one committed state.
    const int rc = sqlite3_backup_step(backup, -1);
    // Finishing frees the backup object, which must happen before its target is closed. The
    // message is read between the two, while the handle is still valid.
    sqlite3_backup_finish(backup);
    const QString reason = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    // Only SQLITE_DONE means that every page was copied. Any other code may leave a partial file,
    // which is deleted so that it cannot pass for a backup.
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
    // Asks m_read directly instead of going through read(), so a failure is thrown without being
    // logged here, and the query does not start or renew a shared read.
    if (!m_read.query(u"SELECT username, language FROM users"_s, {}, {}, &rows, &error, true))
        throw DatabaseError(error);
    if (rows.isEmpty()) {
        log().info(u"checkForUser: User not found, return false"_s);
        return false;
    }
    const QString username = rows.first().text(u"username"_s);
    // Set before the signal, so directly connected slots already log under this name.
    ApplicationInfo::setLoggingUsername(username);
    Q_EMIT userFound(username, rows.first().text(u"language"_s));
    return true;
}

QString Database::getUserLocale()
{
    // Errors are caught here, so a failed read ends in DEFAULT_LOCALE just as a missing row or an
    // empty locale does.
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
    // The tables are created in the same transaction, so the row can be written even to a file
    // that has none. An empty username stops at this step and leaves any existing row alone.
    restore.addStatement(SQL_CREATE_USERS).addStatement(SQL_CREATE_DUAL).addStatement(SQL_SEED_DUAL);
    if (!username.isEmpty()) {
        // The clock is read once for :now, so loggedindate and last_sync_date get the same
        // instant.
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

QList<TableSchema> Database::loadSchema()
{
    QString error;
    QList<TableSchema> schema = m_read.loadSchema(&error);
    // A failure is only logged, and the caller still gets whatever list came back, so an empty
    // list does not prove an empty database.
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
