#pragma once

#include "database/SqlResult.h"
#include "database/Transaction.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace qtx {

// A column of a table as the schema declares it.
struct ColumnSchema {
    QString name;
    QString type;
};

// A table with its columns in declared order.
struct TableSchema {
    QString name;
    QList<ColumnSchema> columns;
};

// One connection to an SQLite file through the C API, with a cache of
// prepared statements. Rows are keyed by the alias, else by the column's
// declared name (an alias that differs from the column's name only in letter
// case cannot be told from none, and gives the declared name); date-typed
// columns come back as QDateTime (UTC); QDateTime and QDate parameters are
// bound as Julian day numbers. Not thread-safe: one thread uses a connection.
class SqliteConnection
{
public:
    SqliteConnection();
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // How long a new connection waits for another connection's lock, until
    // setBusyTimeout says otherwise: opening reads the schema, which a commit
    // under way elsewhere holds back for a moment.
    static constexpr int DEFAULT_BUSY_TIMEOUT_MS = 5000;

    // Opens (creating when absent) in rollback-journal mode.
    bool open(const QString &path, QString *error = nullptr);
    // Opens an existing file read-only, for checks.
    bool openReadOnly(const QString &path, QString *error = nullptr);
    // A database that lives in this connection's memory only: no file ever
    // holds what is put into it.
    bool openInMemory(QString *error = nullptr);
    void close();
    [[nodiscard]] bool isOpen() const { return m_db != nullptr; }
    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] sqlite3 *handle() const { return m_db; }

    void setBusyTimeout(int milliseconds);

    // Runs a statement and collects its rows. With readOnlyOnly, a statement
    // that does more than read is refused before it runs: one that could
    // write, and those the engine counts as read-only though they change the
    // connection (BEGIN, SAVEPOINT, ATTACH, setting pragmas).
    bool query(const QString &sql, const QStringList &names, const QVariantList &values, SqlResult *rows,
        QString *error = nullptr, bool readOnlyOnly = false);
    // The same as a read, within the limits; `stopped` learns whether the
    // limits were what ended it.
    bool queryWithin(const StatementLimits &limits, const QString &sql, const QStringList &names,
        const QVariantList &values, SqlResult *rows, QString *error = nullptr, bool *stopped = nullptr);
    // Runs a statement for its effect; changes receives the rows it changed.
    bool execute(const SqlStatement &statement, QString *error = nullptr, qint64 *changes = nullptr);
    bool execute(const QString &sql, QString *error = nullptr);

    [[nodiscard]] qint64 lastInsertRowId() const;
    [[nodiscard]] bool inTransaction() const;
    [[nodiscard]] QList<TableSchema> loadSchema(QString *error = nullptr);

    [[nodiscard]] QString lastErrorText() const;

    // Whether a pragma only reads (the schema, the integrity check, sizes).
    // One that sets a value acts while the statement compiles, before any
    // check of the compiled statement could refuse it.
    [[nodiscard]] static bool isReadingPragma(const char *name, const char *argument);

    // Replaces this connection's database by a copy of the source's, taken
    // through the backup API in one step, so it is one committed state.
    bool copyFrom(const SqliteConnection &source, QString *error = nullptr);
    // The database as the bytes of its file.
    [[nodiscard]] std::optional<QByteArray> serialize(QString *error = nullptr) const;

private:
    struct CachedStatement {
        sqlite3_stmt *stmt = nullptr;
        // Every action the statement takes is a read (told at its compilation).
        bool readsOnly = false;
        QHash<QString, int> parameterIndex;
        QStringList lastNames;
        QList<int> lastIndexes;
        // The size of the last result, reserved for the next.
        qsizetype lastRows = 0;
        qsizetype lastBytes = 0;
    };

    bool openWithFlags(const QString &path, int flags, QString *error);
    CachedStatement *prepare(const QString &sql, QString *error);
    bool bindAll(
        CachedStatement *cached, const QStringList &names, const QVariantList &values, QString *error);
    void finalizeAll();

    // Limits of the statement running now, installed for its run.
    class LimitScope;
    const StatementLimits *m_limits = nullptr;
    // The limits ended the statement: too many rows or bytes, or too long a value.
    bool m_overLimits = false;

    sqlite3 *m_db = nullptr;
    QString m_path;
    QHash<QString, CachedStatement *> m_cache;
    CachedStatement *m_last = nullptr;
    QString m_lastText;
};

} // namespace qtx
