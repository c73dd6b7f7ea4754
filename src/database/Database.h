#pragma once

#include "database/DatabaseResponder.h"
#include "database/SqliteConnection.h"
#include "database/Transaction.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace qtx {

class Clock;
class DatabaseTransactionManager;
class TransactionList;
class WriteGate;
struct WriteResult;

// What one typed statement did: its rows for a read, the rows it changed for a write.
struct TypedStatementResult {
    bool ok = false;
    bool wrote = false;
    QString error;
    SqlResult rows;
    qint64 rowsAffected = 0;
};

// The application's one local SQLite database: the live file and its backup
// and downloaded siblings in the storage directory, a read connection used
// synchronously on the UI thread, and the write gate whose worker owns the
// write connection. Reads see only committed writes.
class Database : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView LIVE_FILE{"norvan.db"};
    static constexpr QLatin1StringView BACKUP_FILE{"norvan_backup.db"};
    static constexpr QLatin1StringView SYNC_FILE{"norvan_sync.db"};
    static constexpr QLatin1StringView KEPT_FILE_PREFIX{"norvan_kept_"};
    static constexpr QLatin1StringView TABLES_CREATED{"TABLES_CREATED"};
    static constexpr QLatin1StringView DEFAULT_LOCALE{"en_US"};
    static constexpr int SWAP_RETRY_INTERVAL_MS = 10000;
    static constexpr int SWAP_MAX_RETRIES = 3;
    static constexpr int READ_BUSY_TIMEOUT_MS = 5000;
    // Longest a run of reads keeps one read transaction (and a writer's
    // commit waiting) before it lets go and takes a new one.
    static constexpr int SHARED_READ_LIMIT_MS = 100;

    // Files live in StoragePaths::storageDirectory(), looked up at every open.
    explicit Database(QObject *parent = nullptr);
    // Files live in the given directory (tests, tools).
    explicit Database(const QString &directory, QObject *parent = nullptr);
    ~Database() override;

    [[nodiscard]] QString directory() const;
    [[nodiscard]] QString liveFilePath() const;
    [[nodiscard]] QString backupFilePath() const;
    [[nodiscard]] QString syncFilePath() const;

    // Opens the live file and creates the application's tables; reports
    // "TABLES_CREATED" (or an error) on the responder.
    void init(DatabaseResponder *responder);

    // Synchronous read. Nothing (an empty list) for no rows and for a failed
    // statement; with catchErrors false a failure throws DatabaseError.
    // Unequal name and value lists always throw. A statement that could write
    // is refused: writes go through the write gate.
    [[nodiscard]] SqlResult executeQuery(const QString &sql, const QStringList &names = {},
        const QVariantList &values = {}, bool catchErrors = true);

    // What SQL that came with the data (tags, validation queries) may cost, on
    // the read connection and spliced into writes alike.
    static constexpr int DEFAULT_STORED_SQL_BUDGET_MS = 3000;
    static constexpr int DEFAULT_STORED_SQL_MAX_LENGTH = 1000000;
    static constexpr int DEFAULT_STORED_SQL_MAX_ROWS = 100000;
    static constexpr qint64 DEFAULT_STORED_SQL_MAX_BYTES = 64 * 1024 * 1024;
    void setStoredSqlLimits(const StatementLimits &limits) { m_storedSqlLimits = limits; }
    [[nodiscard]] const StatementLimits &storedSqlLimits() const { return m_storedSqlLimits; }
    // A read of stored SQL within those limits; a statement they stop fails
    // like any other (nothing, logged with the reason).
    [[nodiscard]] SqlResult executeStoredQuery(
        const QString &sql, const QStringList &names = {}, const QVariantList &values = {});
    // The same read within limits of the caller's own (a share of a budget
    // that several statements split).
    [[nodiscard]] SqlResult executeStoredQuery(const StatementLimits &limits, const QString &sql,
        const QStringList &names = {}, const QVariantList &values = {});

    // One statement through the write gate; the outcome reaches the responder
    // (data: a map of "rowsAffected" and "lastInsertRowID", or the error text);
    // failures are logged.
    void executeNonQuery(const QString &sql, const QStringList &names = {}, const QVariantList &values = {},
        DatabaseResponder *responder = nullptr);

    // One statement as a person typed it. A read runs at once on the read
    // connection and `done` is called before this returns; a write runs as a
    // one-statement transaction through the write gate and `done` follows its
    // commit. Transaction control, ATTACH/DETACH and more than one statement
    // are refused before anything runs.
    void executeTypedStatement(
        const QString &sql, QObject *context, std::function<void(const TypedStatementResult &)> done);

    // True when `users` holds a row; hands its user name and language on.
    // A missing table throws DatabaseError.
    [[nodiscard]] bool checkForUser();
    [[nodiscard]] QString getUserLocale();
    void createUserTable();
    void initializeUsers(const QString &username, const QString &pin, const QString &syncUrl,
        const QString &locale, const QString &syncCode, const QString &syncProfile);

    // File operations. The synchronous ones return false with the reason.
    bool setBackupDatabase(QString *error = nullptr);
    bool switchToBackup(QString *error = nullptr);
    // How much of the copy a swap checks before it replaces the live file.
    enum class SwapCheck {
        Full, // integrity check and core tables
        // The caller has just run checkDatabaseFile on the source: the copy is
        // checked for its structure and core tables only.
        SourceChecked,
    };

    // Asynchronous swap-in of a downloaded file: complete() or error() follows.
    // False (with "Error copying database") when it cannot start.
    // What a swap does with a live file that may hold rows not yet sent (an
    // initial synchronisation sends none, and a damaged file cannot tell).
    enum class UnsentRows {
        Replace,
        KeepAside, // copied aside under a dated name first
    };
    bool completeSyncSwitch(const QString &file, QString *error = nullptr, SwapCheck check = SwapCheck::Full,
        UnsentRows unsent = UnsentRows::Replace);
    // Puts a copy of a chosen database file in place of the live one, checked
    // as a download is; a refused file leaves the live one untouched. A
    // journal beside the chosen file is played back on a copy when it is the
    // file's own and left out when it is not.
    bool adminSwitchDb(const QString &file, QString *error = nullptr);

    // Writes that arrive while a synchronisation runs wait in the gate, from
    // the moment its changes are read until its swap has put the server's
    // file in place; they then run on that file (dirty there, so the next
    // synchronisation sends them). A run that ends without a swap lets them
    // go on to the live file. The hold ends with the owner at the latest.
    void holdWritesForSync(QObject *owner);
    // Ends the hold without a swap (a failed run).
    void releaseWritesHold();
    // Holds again for a retry of the same run; false (nothing held) when any
    // write went through since the hold ended: a swap would lose it.
    [[nodiscard]] bool resumeWritesHold(QObject *owner);
    [[nodiscard]] bool isHoldingWrites() const { return m_syncHold; }
    // Deletes the backup, downloaded and live files (the live one last, and
    // only once the others are gone) and ends the application; a failed
    // deletion is reported and the application goes on.
    bool clearAllData(QString *error = nullptr);

    // A consistent copy of the live file as it stands between commits, made
    // with SQLite's backup API from the read connection, so no write is seen
    // half done. The target is replaced.
    bool backupTo(const QString &path, QString *error = nullptr);

    // A file that may replace the live one: it opens as SQLite, passes
    // PRAGMA integrity_check and holds the server-built core tables.
    [[nodiscard]] static bool checkDatabaseFile(const QString &path, QString *error = nullptr);
    // The same without the integrity check: it opens and holds the core tables.
    [[nodiscard]] static bool checkDatabaseStructure(const QString &path, QString *error = nullptr);
    [[nodiscard]] static QStringList requiredServerTables();

    // A database file and its rollback journal live and die together: the
    // journal would otherwise be played back into whatever file next takes
    // the name.
    [[nodiscard]] static QString journalPath(const QString &path);
    // Removes the file and its journal; false (with the reason) when either stays.
    static bool removeFile(const QString &path, QString *error = nullptr);
    // Removes a journal that cannot belong to the file beside it.
    static bool removeJournal(const QString &path, QString *error = nullptr);
    // Moves the file (and its journal, under the same new name) aside as
    // "norvan_kept_<time>.db", so nothing in it is lost; the new path, or
    // nothing with the reason.
    [[nodiscard]] QString keepAside(const QString &path, QString *error = nullptr);
    // A dated name in the storage directory that no file has yet.
    [[nodiscard]] QString keptFilePath() const;
    // True when any table of the file holds a row marked for upload; also
    // true when that cannot be told because the file cannot be read.
    [[nodiscard]] static bool mayHoldUnsentRows(const QString &path);
    // The DDL of the device's own `users` table, for writers outside the live file.
    [[nodiscard]] static QString usersTableSql();

    [[nodiscard]] DatabaseTransactionManager *transactionManager() const { return m_transactionManager; }
    [[nodiscard]] TransactionList *transactionList() const { return m_transactions; }
    [[nodiscard]] WriteGate *writeGate() const { return m_gate; }
    // The read connection, for the few direct readers (schema checks).
    [[nodiscard]] SqliteConnection &readConnection() { return m_read; }
    [[nodiscard]] bool isOpen() const { return m_read.isOpen(); }
    [[nodiscard]] QList<TableSchema> loadSchema();

    // Spins the event loop until every queued write has finished and been
    // reported; for tests and benchmarks.
    bool waitForWrites(int timeoutMs = 30000);

    // What clearAllData calls to end the application (default: quit the event loop).
    void setExitHandler(std::function<void()> handler);
    void setSwapRetryInterval(int milliseconds);
    // How long a read waits for a commit in progress before it gives up.
    void setReadBusyTimeout(int milliseconds);
    // The clock that stamps the `users` row.
    void setClock(const Clock *clock);

    [[nodiscard]] static double toJulianDay(const QDateTime &dateTime);
    [[nodiscard]] static QDateTime fromJulianDay(double julianDay);

Q_SIGNALS:
    // The database opens its file, or a new one after a restore, swap or chosen
    // file; the process-wide holder follows it (NorvanHolder::follow).
    void fileOpened();
    // The file was replaced or cleared: what was read from the old one is stale.
    void fileReplaced();
    // checkForUser found the enrolled user.
    void userFound(const QString &username, const QString &language);
    // A reopen without a responder (restore, swap, chosen file) is complete.
    void complete();
    // A swap failed for good; the live file stayed and is open again.
    void error(const QString &message);

private:
    friend class ReadTransaction;
    void beginSharedReads();
    void endSharedReads();
    void keepSharedRead();
    void endSharedRead();

    void openConnection(std::function<void(bool ok, const QString &message)> opened);
    SqlResult read(const QString &sql, const QStringList &names, const QVariantList &values, bool catchErrors,
        const StatementLimits *limits);
    static Transaction userTables();
    void queueUserTables();
    void attemptSwapCopy();
    void onSwapAttempt(const WriteResult &result);
    void reopenAfterFileChange(const QString &failure = {});
    bool holdForFileChange(QString *error);
    QString fileIn(QLatin1StringView name) const;
    static bool checkFile(const QString &path, bool withIntegrityCheck, QString *error);
    // A journal found beside the live file at start: played back on a copy,
    // which replaces the file only when it still holds what the file held.
    // Touches files only, so it runs on the writer thread.
    static bool recoverLiveJournal(const QString &directory, const Clock &clock, QString *error);
    // keepAside and keptFilePath for any thread, in the given directory.
    [[nodiscard]] static QString keepAside(
        const QString &directory, const Clock &clock, const QString &path, QString *error);
    [[nodiscard]] static QString keptFilePath(const QString &directory, const Clock &clock);

    QString m_directory; // empty: the storage directory
    StatementLimits m_storedSqlLimits{DEFAULT_STORED_SQL_BUDGET_MS, DEFAULT_STORED_SQL_MAX_LENGTH,
        DEFAULT_STORED_SQL_MAX_ROWS, DEFAULT_STORED_SQL_MAX_BYTES};
    SqliteConnection m_read;
    int m_sharedReads = 0; // open ReadTransaction scopes
    QElapsedTimer m_sharedReadAge;
    WriteGate *m_gate = nullptr;
    TransactionList *m_transactions = nullptr;
    DatabaseTransactionManager *m_transactionManager = nullptr;
    QPointer<DatabaseResponder> m_initResponder;
    bool m_initialising = false;

    const Clock *m_clock = nullptr;
    bool m_swapInProgress = false;
    bool m_syncHold = false;
    bool m_syncHoldGranted = false;
    bool m_releaseOnGrant = false;
    bool m_swapOnGrant = false;
    quint64 m_jobsAtRelease = 0;
    QMetaObject::Connection m_holdOwnerConnection;
    QString m_swapFile;
    SwapCheck m_swapCheck = SwapCheck::Full;
    UnsentRows m_swapUnsent = UnsentRows::Replace;
    int m_swapRetries = 0;
    int m_swapRetryInterval = SWAP_RETRY_INTERVAL_MS;
    int m_readBusyTimeout = READ_BUSY_TIMEOUT_MS;
    QTimer m_swapTimer;

    std::function<void()> m_exitHandler;
};

} // namespace qtx
