#pragma once

#include "database/DatabaseFiles.h"
#include "database/DatabaseResponder.h"
#include "database/SqliteConnection.h"
#include "database/Transaction.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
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
// write connection. Reads see only committed writes. What happens to the
// files themselves is DatabaseFiles' work.
class Database : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView LIVE_FILE{"norvan.db"};
    static constexpr QLatin1StringView BACKUP_FILE{"norvan_backup.db"};
    static constexpr QLatin1StringView SYNC_FILE{"norvan_sync.db"};
    static constexpr QLatin1StringView TABLES_CREATED{"TABLES_CREATED"};
    static constexpr QLatin1StringView DEFAULT_LOCALE{"en_US"};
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
    // What the last open set aside for the auditor to know of (a journal
    // that was not the file's own); empty when nothing.
    [[nodiscard]] QString openNotice() const { return m_openNotice; }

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
    // like any other (nothing, logged with the reason), and `stoppedBy`, when
    // given, receives that reason: the limits are the device's, so a caller
    // may tell such a read from one that found no rows.
    [[nodiscard]] SqlResult executeStoredQuery(const QString &sql, const QStringList &names = {},
        const QVariantList &values = {}, QString *stoppedBy = nullptr);
    // The same read within limits of the caller's own (a share of a budget
    // that several statements split).
    [[nodiscard]] SqlResult executeStoredQuery(const StatementLimits &limits, const QString &sql,
        const QStringList &names = {}, const QVariantList &values = {}, QString *stoppedBy = nullptr);

    // One statement through the write gate; the outcome reaches the responder
    // (data: a map of "rowsAffected" and "lastInsertRowID", or the error text);
    // failures are logged.
    void executeNonQuery(const QString &sql, const QStringList &names = {}, const QVariantList &values = {},
        DatabaseResponder *responder = nullptr);

    // One statement as a person typed it. A read runs at once on the read
    // connection and `done` is called before this returns; a write runs as a
    // one-statement transaction through the write gate and `done` follows its
    // commit. Both run within the stored-SQL limits. Transaction control,
    // ATTACH/DETACH, pragmas that set something and more than one statement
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

    // The file operations callers know the database by; DatabaseFiles does them.
    bool setBackupDatabase(QString *error = nullptr) { return m_files->setBackupDatabase(error); }
    bool switchToBackup(QString *error = nullptr) { return m_files->switchToBackup(error); }
    bool completeSyncSwitch(const QString &file, QString *error = nullptr,
        DatabaseFiles::SwapCheck check = DatabaseFiles::SwapCheck::Full,
        DatabaseFiles::UnsentRows unsent = DatabaseFiles::UnsentRows::Replace)
    {
        return m_files->completeSyncSwitch(file, error, check, unsent);
    }
    bool adminSwitchDb(
        const QString &file, QString *error = nullptr, const DatabaseFiles::PinCheck &acceptsPin = {})
    {
        return m_files->adminSwitchDb(file, error, acceptsPin);
    }
    bool clearAllData(QString *error = nullptr) { return m_files->clearAllData(error); }
    // Swaps, restores, chosen files, kept-aside files, the writes held for a
    // synchronisation and the clearing of all data.
    [[nodiscard]] DatabaseFiles &files() { return *m_files; }

    // A consistent copy of the live file as it stands between commits, made
    // with SQLite's backup API from the read connection, so no write is seen
    // half done. The target is replaced.
    bool backupTo(const QString &path, QString *error = nullptr);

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

    // How long a read waits for a commit in progress before it gives up.
    void setReadBusyTimeout(int milliseconds);
    // The clock that stamps the `users` row and names the files kept aside.
    void setClock(const Clock *clock);
    [[nodiscard]] const Clock &clock() const { return *m_clock; }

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

    friend class DatabaseFiles;
    void openConnection(std::function<void(bool ok, const QString &message)> opened);
    bool openReadConnection(QString *error);
    SqlResult read(const QString &sql, const QStringList &names, const QVariantList &values, bool catchErrors,
        const StatementLimits *limits, QString *stoppedBy = nullptr);
    static Transaction userTables();
    void queueUserTables();
    QString fileIn(QLatin1StringView name) const;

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
    QString m_openNotice;
    bool m_initialising = false;

    const Clock *m_clock = nullptr;
    int m_readBusyTimeout = READ_BUSY_TIMEOUT_MS;
    DatabaseFiles *m_files = nullptr;
};

} // namespace qtx
