// Runs SQL on one SQLite connection: a text is compiled or taken from a cache, its parameters are
// bound by name, it is stepped to its end, then reset with its bindings cleared for the next run.
// query and execute share that path through prepare and bindAll. queryWithin and execute put a
// LimitScope around it; query sees the limits through m_limits and reports back in m_overLimits.
// Cached statements belong to the connection and are finalised together: on close, before
// copyFrom, and when the cache is full. Opening goes through openWithFlags, which first closes
// whatever was open.
#define SQLITE_ENABLE_COLUMN_METADATA 1
#include "database/SqliteConnection.h"

#include "database/SqlDates.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QTimeZone>

#include <sqlite3.h>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// Enough for every statement text the application keeps; dynamic texts
// (search criteria) would otherwise grow the cache without bound.
constexpr qsizetype STATEMENT_CACHE_LIMIT = 256;
// A statement's last result is reserved for its next up to this size: beyond
// it the copies of a growing buffer are few against the rows, and a huge
// result once does not make every later run of the statement reserve as much.
constexpr qsizetype RESERVED_ROWS_LIMIT = 65536;
// 16 * 1024 * 1024 is 16777216 bytes; query reserves the smaller of this and the last result's
// size.
constexpr qsizetype RESERVED_BYTES_LIMIT = 16 * 1024 * 1024;

QString errorText(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"database is not open"_s;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Dates stay as the engine holds them, and texts as its UTF-8 bytes: the row
// converts them when read. The column's value is taken once and read through
// the value functions, which skip the per-call checks of the column functions;
// that is safe because a connection has no mutex and one thread.
void appendColumnValue(SqlResult::RowWriter &row, sqlite3_stmt *stmt, int column)
{
    sqlite3_value *value = sqlite3_column_value(stmt, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        row.appendInteger(sqlite3_value_int64(value));
        return;
    case SQLITE_FLOAT:
        row.appendReal(sqlite3_value_double(value));
        return;
    case SQLITE_TEXT: {
        // The text first: it may convert the value, which the size then counts.
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        row.appendText(text, sqlite3_value_bytes(value));
        return;
    }
    case SQLITE_BLOB: {
        // Like the text pointer above, this one belongs to the engine and lasts only until the
        // statement steps on or is reset.
        const auto *data = static_cast<const char *>(sqlite3_value_blob(value));
        row.appendBlob(data, sqlite3_value_bytes(value));
        return;
    }
    default:
        row.appendNull();
    }
}

// The caller must have checked typeId() first: the cast trusts that the variant holds exactly a T.
// The reference points into the variant and lives no longer than it.
template <typename T>
const T &held(const QVariant &value)
{
    return *static_cast<const T *>(value.constData());
}

int bindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    // A null string becomes SQL NULL, while an empty but non-null one is bound as empty text. The
    // length below is in bytes, two for each UTF-16 unit, so "abc" passes 6. SQLITE_TRANSIENT
    // makes the engine copy the text before it returns, so a temporary string may be passed.
    if (text.isNull())
        return sqlite3_bind_null(stmt, index);
    // The length is given, so a literal's buffer is bound without the copy
    // that utf16() would make to terminate it.
    return sqlite3_bind_text16(stmt, index, text.constData(), int(text.size() * 2), SQLITE_TRANSIENT);
}

// The common types are read in place: QVariant's own conversions go through
// the meta-type system for every value, which a bulk insert feels.
int bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::QString:
        return bindText(stmt, index, held<QString>(value));
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, held<bool>(value) ? 1 : 0);
    case QMetaType::Int:
        return sqlite3_bind_int64(stmt, index, held<int>(value));
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, held<qlonglong>(value));
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // These integer types are rarer and go through QVariant's conversion; held<T> would need a
        // case of its own for each width.
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, held<double>(value));
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray &bytes = held<QByteArray>(value);
        // As with strings, a null array is stored as NULL and an empty one as a zero-length blob.
        if (bytes.isNull())
            return sqlite3_bind_null(stmt, index);
        return sqlite3_bind_blob64(
            stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: {
        const QDateTime &dateTime = held<QDateTime>(value);
        if (!dateTime.isValid())
            return sqlite3_bind_null(stmt, index);
        return sqlite3_bind_double(stmt, index, SqlDates::toJulianDay(dateTime));
    }
    case QMetaType::QDate: {
        const QDate &date = held<QDate>(value);
        if (!date.isValid())
            return sqlite3_bind_null(stmt, index);
        // A date has no time of its own, so the start of its day in UTC is stored: 2000-01-01
        // becomes Julian day 2451544.5, the half because Julian days begin at noon.
        return sqlite3_bind_double(stmt, index, SqlDates::toJulianDay(date.startOfDay(Qt::UTC)));
    }
    default:
        if (value.isNull())
            return sqlite3_bind_null(stmt, index);
        // Types without a case above are stored as their text form; the temporary string is copied
        // by the bind.
        return bindText(stmt, index, value.toString());
    }
}

// The engine looks a parameter up by its full name, prefix included. Callers may leave the prefix
// out: "id" becomes ":id", while "@id" stays as it is.
QString parameterName(const QString &name)
{
    if (name.startsWith(u':') || name.startsWith(u'@') || name.startsWith(u'$'))
        return name;
    return u':' + name;
}
} // namespace

SqliteConnection::SqliteConnection() = default;

SqliteConnection::~SqliteConnection()
{
    close();
}

bool SqliteConnection::open(const QString &path, QString *error)
{
    if (!openWithFlags(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error))
        return false;
    // One file holds everything: the backup and the support upload copy it alone.
    SqlResult rows;
    // Opening reads no page of the file, so one that is not a database is first found out here.
    // The connection is then closed again, and a failed open leaves isOpen() false.
    if (!query(u"PRAGMA journal_mode=DELETE"_s, {}, {}, &rows, error)) {
        close();
        return false;
    }
    return true;
}

bool SqliteConnection::openReadOnly(const QString &path, QString *error)
{
    // No statement runs here, so a damaged file may open without error and fail at its first
    // query.
    return openWithFlags(path, SQLITE_OPEN_READONLY, error);
}

bool SqliteConnection::openWithFlags(const QString &path, int flags, QString *error)
{
    // An object can be opened again: the old handle and its statements go first, even if the new
    // open then fails.
    close();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The engine usually hands back a handle even when opening fails; it carries the message
        // and must still be closed. Without one, as when memory runs out, the text comes from the
        // result code, and closing null does nothing.
        setError(error, db ? errorText(db) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close_v2(db);
        return false;
    }
    // Extended codes keep the primary code in their low byte, so comparisons with a primary error
    // code must mask with 0xff, as query does.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, DEFAULT_BUSY_TIMEOUT_MS);
    // Set last, so m_db is non-null only for a connection that is fully set up.
    m_db = db;
    m_path = path;
    return true;
}

bool SqliteConnection::openInMemory(QString *error)
{
    return openWithFlags(
        u":memory:"_s, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, error);
}

bool SqliteConnection::copyFrom(const SqliteConnection &source, QString *error)
{
    if (!m_db || !source.m_db) {
        setError(error, u"the database is not open"_s);
        return false;
    }
    // Statements still in use on the target would stand in the way of the overwrite, and the
    // cached ones were compiled for the content about to be replaced.
    finalizeAll();
    sqlite3_backup *backup = sqlite3_backup_init(m_db, "main", source.m_db, "main");
    if (!backup) {
        setError(error, errorText(m_db));
        return false;
    }
    // -1 copies all remaining pages in a single step. Any result but SQLITE_DONE fails the copy, a
    // busy source included; there is no retry loop.
    const int rc = sqlite3_backup_step(backup, -1);
    // Finishing releases the backup object and is due after a failed step too, so it comes before
    // rc is judged.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        setError(error, QString::fromUtf8(sqlite3_errstr(rc)));
        return false;
    }
    return true;
}

std::optional<QByteArray> SqliteConnection::serialize(QString *error) const
{
    if (!m_db) {
        setError(error, u"the database is not open"_s);
        return std::nullopt;
    }
    sqlite3_int64 size = 0;
    // With flags 0 the engine allocates the buffer and the caller owns it. It is copied into a
    // QByteArray and must go back through sqlite3_free, not delete or free.
    unsigned char *bytes = sqlite3_serialize(m_db, "main", &size, 0);
    if (!bytes) {
        setError(error, u"the database cannot be serialised"_s);
        return std::nullopt;
    }
    QByteArray copy(reinterpret_cast<const char *>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return copy;
}

void SqliteConnection::close()
{
    // Statements go before the handle: sqlite3_close_v2 would otherwise keep the connection alive
    // behind the scenes until the last one is finalised. Calling close twice does no harm, which
    // the destructor and openWithFlags rely on.
    finalizeAll();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
}

// Drops every compiled statement. Any CachedStatement pointer obtained from prepare earlier
// dangles afterwards, so m_last is cleared along with the cache.
void SqliteConnection::finalizeAll()
{
    for (CachedStatement *cached : std::as_const(m_cache)) {
        sqlite3_finalize(cached->stmt);
        delete cached;
    }
    m_cache.clear();
    m_last = nullptr;
    m_lastText.clear();
}

void SqliteConnection::setBusyTimeout(int milliseconds)
{
    // Does nothing on a closed connection, and the value is not remembered: the next open sets the
    // default again.
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

namespace {

// Told at compilation: does any action of the statement go beyond reading?
// Reading pragmas (the schema, the integrity check, sizes) count as reads
// when they set nothing.
int recordReadsOnly(
    void *context, int action, const char *first, const char *second, const char *, const char *)
{
    // The callback only takes notes and returns SQLITE_OK for everything, so the compilation goes
    // on. The flag starts as true in prepare and can only fall: one action beyond reading settles
    // it for the whole statement.
    bool reading = action == SQLITE_SELECT || action == SQLITE_READ || action == SQLITE_FUNCTION
        || action == SQLITE_RECURSIVE
        // A table-valued pragma (pragma_table_info) declares its table on first
        // use; a real write would still fail sqlite3_stmt_readonly.
        || (action == SQLITE_UPDATE && first && qstrcmp(first, "sqlite_master") == 0);
    if (action == SQLITE_PRAGMA)
        reading = SqliteConnection::isReadingPragma(first, second);
    if (!reading)
        *static_cast<bool *>(context) = false;
    return SQLITE_OK;
}

} // namespace

bool SqliteConnection::isReadingPragma(const char *name, const char *argument)
{
    if (!name)
        return false;
    // For these an argument names a table or index, or bounds the check, so they read with or
    // without one: table_info(users) passes.
    static const QList<QByteArray> withArgument{"table_info", "table_xinfo", "index_list", "index_info",
        "index_xinfo", "foreign_key_list", "integrity_check", "quick_check"};
    // For these an argument sets a new value, so they count as reads only without one:
    // user_version passes, user_version = 5 does not.
    static const QList<QByteArray> plain{"page_size", "page_count", "freelist_count", "user_version",
        "schema_version", "journal_mode", "foreign_keys"};
    const QByteArray lower = QByteArray(name).toLower();
    return withArgument.contains(lower) || (!argument && plain.contains(lower));
}

// Installs the limits of one statement's run on the connection and takes them
// off again, so every other statement runs as before.
class SqliteConnection::LimitScope
{
public:
    // The limits are kept by pointer, so they must outlive the scope. Scopes do not nest: the
    // destructor sets m_limits to null, not to an earlier value.
    LimitScope(SqliteConnection &connection, const StatementLimits &limits)
        : m_connection(connection)
    {
        if (!limits.isSet())
            return;
        m_active = true;
        m_connection.m_limits = &limits;
        if (limits.timeBudgetMs > 0) {
            m_deadline.setRemainingTime(limits.timeBudgetMs);
            // The engine calls overBudget about every 1000 steps of its virtual machine, so a
            // statement may run slightly past its budget. The handler receives this object's
            // address, which is why the scope cannot be copied.
            sqlite3_progress_handler(m_connection.m_db, 1000, &LimitScope::overBudget, this);
        }
        if (limits.maxLength > 0)
            m_length = sqlite3_limit(m_connection.m_db, SQLITE_LIMIT_LENGTH, limits.maxLength);
    }
    ~LimitScope()
    {
        if (!m_active)
            return;
        // Without this the engine would go on calling a handler whose scope no longer exists.
        sqlite3_progress_handler(m_connection.m_db, 0, nullptr, nullptr);
        if (m_length >= 0)
            sqlite3_limit(m_connection.m_db, SQLITE_LIMIT_LENGTH, m_length);
        m_connection.m_limits = nullptr;
    }
    LimitScope(const LimitScope &) = delete;
    LimitScope &operator=(const LimitScope &) = delete;

    [[nodiscard]] bool timedOut() const { return m_timedOut; }

private:
    static int overBudget(void *context)
    {
        auto *scope = static_cast<LimitScope *>(context);
        // A non-zero return makes the engine interrupt the statement, which then fails in
        // sqlite3_step. The flag lets the caller tell this apart from other errors.
        scope->m_timedOut = scope->m_deadline.hasExpired();
        return scope->m_timedOut ? 1 : 0;
    }

    SqliteConnection &m_connection;
    QDeadlineTimer m_deadline;
    // The length limit that was in force before, as sqlite3_limit returned it; -1 means it was not
    // changed and needs no restoring.
    int m_length = -1;
    bool m_active = false;
    bool m_timedOut = false;
};

// Returns a compiled statement that the cache owns, or null with the error set. It looks first at
// the last statement used, then in the cache by text, and compiles only when both miss. The
// pointer holds until finalizeAll, which a later prepare may call.
SqliteConnection::CachedStatement *SqliteConnection::prepare(const QString &sql, QString *error)
{
    if (!m_db) {
        setError(error, u"database is not open"_s);
        return nullptr;
    }
    // Rows of one transaction share one text: the same buffer needs no hashing.
    if (m_last && m_lastText.constData() == sql.constData() && m_lastText.size() == sql.size())
        return m_last;
    if (CachedStatement *cached = m_cache.value(sql)) {
        m_last = cached;
        // Holding a copy of the text keeps its shared buffer alive, so the address compared above
        // cannot be reused for a different text meanwhile.
        m_lastText = sql;
        return cached;
    }
    if (m_cache.size() >= STATEMENT_CACHE_LIMIT)
        finalizeAll();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    bool readsOnly = true;
    sqlite3_set_authorizer(m_db, &recordReadsOnly, &readsOnly);
    // The persistent flag tells the engine that the statement will be kept for long. No tail
    // pointer is passed, so only the first statement of a text is compiled.
    const int rc = sqlite3_prepare_v3(
        m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    // Taken off at once, since the authorizer writes to readsOnly, a local variable of this call.
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        setError(error, errorText(m_db));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // An empty text or one of comments alone compiles without error but yields no statement.
    if (!stmt) {
        setError(error, u"statement is empty"_s);
        return nullptr;
    }
    auto *cached = new CachedStatement{stmt, readsOnly, {}, {}, {}};
    m_cache.insert(sql, cached);
    m_last = cached;
    m_lastText = sql;
    return cached;
}

bool SqliteConnection::bindAll(
    CachedStatement *cached, const QStringList &names, const QVariantList &values, QString *error)
{
    // Surplus names or values are ignored: three names with two values bind two parameters.
    const qsizetype count = qMin(names.size(), values.size());
    // Writers that fill many rows hand in one shared list of names: its
    // positions are resolved once.
    if (cached->lastNames.constData() != names.constData() || cached->lastNames.size() != names.size()) {
        // Keeping the list shares its buffer, so a caller that changes its own list detaches to a
        // new address and is resolved again. An equal address and size therefore means the same
        // names.
        cached->lastNames = names;
        cached->lastIndexes.resize(names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString &name = names.at(i);
            auto it = cached->parameterIndex.constFind(name);
            if (it == cached->parameterIndex.cend()) {
                // Index 0 means that the statement has no such parameter. It is remembered like
                // any other, so an unused name is also looked up just once.
                const int index
                    = sqlite3_bind_parameter_index(cached->stmt, parameterName(name).toUtf8().constData());
                it = cached->parameterIndex.insert(name, index);
            }
            cached->lastIndexes[i] = *it;
        }
    }
    for (qsizetype i = 0; i < count; ++i) {
        const int index = cached->lastIndexes.at(i);
        // A name the statement does not use is left out, as binding by name does.
        if (index == 0)
            continue;
        if (bindValue(cached->stmt, index, values.at(i)) != SQLITE_OK) {
            setError(error, errorText(m_db));
            // The statement stays in the cache, so values bound before the failure must not linger
            // for its next run.
            sqlite3_clear_bindings(cached->stmt);
            return false;
        }
    }
    return true;
}

bool SqliteConnection::query(const QString &sql, const QStringList &names, const QVariantList &values,
    SqlResult *rows, QString *error, bool readOnlyOnly)
{
    CachedStatement *cached = prepare(sql, error);
    if (!cached)
        return false;
    sqlite3_stmt *stmt = cached->stmt;
    // Both tests are needed: BEGIN writes nothing to the file, so the engine calls it read-only,
    // but its compilation cleared readsOnly.
    if (readOnlyOnly && (!sqlite3_stmt_readonly(stmt) || !cached->readsOnly)) {
        setError(error, u"a statement that does more than read cannot run as a read"_s);
        return false;
    }
    if (!bindAll(cached, names, values, error))
        return false;

    const int columns = sqlite3_column_count(stmt);
    QStringList keys;
    QList<bool> isDate;
    keys.reserve(columns);
    isDate.reserve(columns);
    // With a column declared as UserId, "SELECT userid" gives the key UserId. In "count(*) AS n"
    // there is no origin column, so the key is n.
    for (int i = 0; i < columns; ++i) {
        const char *name = sqlite3_column_name(stmt, i);
        const char *origin = sqlite3_column_origin_name(stmt, i);
        // Without an alias the engine names the column as the statement wrote
        // it; the table's declared spelling is the key readers rely on.
        if (origin && name && sqlite3_stricmp(origin, name) == 0)
            keys.append(QString::fromUtf8(origin));
        else
            keys.append(QString::fromUtf8(name));
        isDate.append(SqlDates::isDateType(sqlite3_column_decltype(stmt, i)));
    }

    SqlResult result(keys, isDate);
    if (rows)
        result.reserve(
            qMin(cached->lastRows, RESERVED_ROWS_LIMIT), qMin(cached->lastBytes, RESERVED_BYTES_LIMIT));
    bool ok = true;
    qint64 rowCount = 0;
    qint64 resultBytes = 0;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && m_limits) {
            // The row is counted before it is stored, so with maxRows 2 the third row ends the run
            // and is not kept. Each column counts at least 8 bytes: a NULL beside a text of 100
            // bytes makes 108.
            ++rowCount;
            for (int i = 0; i < columns; ++i)
                resultBytes += qMax(8, sqlite3_column_bytes(stmt, i));
            if ((m_limits->maxRows > 0 && rowCount > m_limits->maxRows)
                || (m_limits->maxResultBytes > 0 && resultBytes > m_limits->maxResultBytes)) {
                setError(error,
                    u"the result is larger than allowed (%1 rows, %2 bytes)"_s.arg(m_limits->maxRows)
                        .arg(m_limits->maxResultBytes));
                m_overLimits = true;
                ok = false;
                break;
            }
        }
        if (rc == SQLITE_ROW) {
            if (!rows)
                continue;
            SqlResult::RowWriter row = result.beginRow();
            for (int i = 0; i < columns; ++i)
                appendColumnValue(row, stmt, i);
        } else if (rc == SQLITE_DONE) {
            break;
        } else {
            // The message is fetched before the reset below, since later calls on the handle may
            // replace it.
            setError(error, errorText(m_db));
            // Too long a value under the limits is the length limit's doing.
            m_overLimits = m_limits && (rc & 0xff) == SQLITE_TOOBIG;
            ok = false;
            break;
        }
    }
    // Reset at once so the read lock never outlives the call.
    sqlite3_reset(stmt);
    // A reset keeps the bound values; without clearing them, a parameter left out of the next run
    // would keep this run's value.
    sqlite3_clear_bindings(stmt);
    // Sizes are remembered from complete results only, so a run cut short does not shrink the next
    // reservation.
    if (rows && ok) {
        cached->lastRows = result.size();
        cached->lastBytes = result.bytesSize();
        result.squeeze();
    }
    // After an error in the middle this hands over the rows read so far; queryWithin clears them,
    // other callers must heed the return value.
    if (rows)
        *rows = std::move(result);
    return ok;
}

bool SqliteConnection::queryWithin(const StatementLimits &limits, const QString &sql,
    const QStringList &names, const QVariantList &values, SqlResult *rows, QString *error, bool *stopped)
{
    // The scope is set up before query so that compiling and binding run under the limits too.
    const LimitScope scope(*this, limits);
    // Cleared for each run, since query sets the flag only when it fails.
    m_overLimits = false;
    const bool ok = query(sql, names, values, rows, error, true);
    // Replaces the engine's bare "interrupted" message with one that names the budget.
    if (!ok && scope.timedOut())
        setError(error, u"the statement ran longer than its %1 ms"_s.arg(limits.timeBudgetMs));
    if (stopped)
        *stopped = !ok && (scope.timedOut() || m_overLimits);
    if (!ok && rows)
        rows->clear();
    return ok;
}

bool SqliteConnection::execute(const SqlStatement &statement, QString *error, qint64 *changes)
{
    // Time and value length are what can stop a statement here; rows it returns are stepped over,
    // so the row and result size limits play no part.
    const LimitScope scope(*this, statement.limits);
    CachedStatement *cached = prepare(statement.text, error);
    if (!cached)
        return false;
    sqlite3_stmt *stmt = cached->stmt;
    if (!bindAll(cached, statement.names, statement.values, error))
        return false;
    bool ok = true;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            continue;
        if (rc != SQLITE_DONE) {
            setError(error, errorText(m_db));
            ok = false;
        }
        break;
    }
    if (!ok && scope.timedOut())
        setError(error, u"the statement ran longer than its %1 ms"_s.arg(statement.limits.timeBudgetMs));
    // Written only on success; after a failure the caller's variable keeps its old value.
    if (ok && changes)
        *changes = sqlite3_changes64(m_db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool SqliteConnection::execute(const QString &sql, QString *error)
{
    return execute(SqlStatement(sql), error);
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

bool SqliteConnection::inTransaction() const
{
    // The engine leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK,
    // including a rollback it makes itself after some errors.
    return m_db && !sqlite3_get_autocommit(m_db);
}

QString SqliteConnection::lastErrorText() const
{
    return errorText(m_db);
}

// An empty list means either no tables or a failure, so the caller has to look at error to tell
// them apart.
QList<TableSchema> SqliteConnection::loadSchema(QString *error)
{
    QList<TableSchema> tables;
    SqlResult rows;
    if (!query(
            u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"_s,
            {}, {}, &rows, error, true))
        return tables;
    for (const SqlRow &row : rows) {
        TableSchema table;
        table.name = row.text(u"name"_s);
        SqlResult columns;
        // The table name is bound as a value, so one compiled statement serves all tables, found
        // again from the second table on. The names were collected in full before, so no other
        // statement is being stepped here.
        if (!query(u"SELECT name, type FROM pragma_table_info(:table) ORDER BY cid"_s, {u":table"_s},
                {table.name}, &columns, error, true))
            return {};
        for (const SqlRow &column : columns)
            table.columns.append({column.text(u"name"_s), column.text(u"type"_s)});
        tables.append(table);
    }
    return tables;
}

} // namespace qtx
