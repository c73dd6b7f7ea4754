#include "database/StoredSql.h"

#include "database/Database.h"
#include "database/SqliteConnection.h"
#include "platform/log/Logger.h"

#include <QMutex>
#include <QMutexLocker>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.scoring.StoredSql"_s);
    return logger;
}

struct UpdateTarget {
    QByteArray table;
    QByteArray column;
};

bool isReading(int action)
{
    return action == SQLITE_SELECT || action == SQLITE_READ || action == SQLITE_FUNCTION
        || action == SQLITE_RECURSIVE;
}

int readsOnly(void *, int action, const char *, const char *, const char *, const char *)
{
    return isReading(action) ? SQLITE_OK : SQLITE_DENY;
}

// Reads, and the update of one column of one table; the table's own triggers
// (which mark the row for upload) may do what they do.
int readsAndUpdatesColumn(
    void *context, int action, const char *table, const char *column, const char *, const char *trigger)
{
    if (isReading(action))
        return SQLITE_OK;
    const auto *target = static_cast<const UpdateTarget *>(context);
    if (action == SQLITE_UPDATE && table && qstricmp(table, target->table.constData()) == 0
        && (trigger || (column && qstricmp(column, target->column.constData()) == 0)))
        return SQLITE_OK;
    return SQLITE_DENY;
}

// A statement a person typed: anything but what would hold the write gate's
// transaction open past its job or reach a file beside the database, and no
// pragma that sets something: it would act on the read connection (or the
// whole process) while it compiles here, whatever the check decides after.
int staysInsideTheGate(void *, int action, const char *first, const char *second, const char *, const char *)
{
    switch (action) {
    case SQLITE_PRAGMA:
        return SqliteConnection::isReadingPragma(first, second) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

// Texts that passed the read-only check. Whether a text is one read-only
// statement does not depend on which database file it is compiled against
// (where it does not compile it fails the check and is never kept), so a text
// checked once need not be compiled for the check again: home counts the same
// alert texts at every showing. Bounded, so stored SQL cannot grow it without end.
class CheckedTexts
{
public:
    [[nodiscard]] bool contains(const QString &sql) const
    {
        const QMutexLocker lock(&m_mutex);
        return m_texts.contains(sql);
    }
    void insert(const QString &sql)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_texts.size() >= LIMIT)
            m_texts.clear();
        m_texts.insert(sql);
    }

private:
    static constexpr qsizetype LIMIT = 512;
    mutable QMutex m_mutex;
    QSet<QString> m_texts;
};

CheckedTexts &checkedReads()
{
    static CheckedTexts texts;
    return texts;
}

using Authorizer = int (*)(void *, int, const char *, const char *, const char *, const char *);

// Compiles the text under the authorizer: one statement, nothing after it, and
// read-only when asked. `writes` learns whether the statement could write.
bool compiles(Database &db, const QString &sql, Authorizer authorizer, void *context, bool readOnly,
    QString *reason, bool *writes = nullptr)
{
    sqlite3 *handle = db.readConnection().handle();
    if (!handle) {
        if (reason)
            *reason = u"the database is not open"_s;
        return false;
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    sqlite3_set_authorizer(handle, authorizer, context);
    const int rc = sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &stmt, &tail);
    // Whatever follows the first statement must compile to nothing: blanks,
    // comments and empty statements only.
    sqlite3_stmt *next = nullptr;
    const int nextRc
        = (rc == SQLITE_OK && tail) ? sqlite3_prepare_v2(handle, tail, -1, &next, nullptr) : SQLITE_OK;
    const QString error = QString::fromUtf8(sqlite3_errmsg(handle));
    sqlite3_set_authorizer(handle, nullptr, nullptr);

    bool ok = true;
    if (rc != SQLITE_OK || !stmt) {
        ok = false;
        if (reason)
            *reason = rc == SQLITE_OK ? u"no statement"_s : error;
    } else if (readOnly && !sqlite3_stmt_readonly(stmt)) {
        ok = false;
        if (reason)
            *reason = u"the statement could write"_s;
    } else if (nextRc != SQLITE_OK || next) {
        ok = false;
        if (reason)
            *reason = u"more than one statement"_s;
    }
    if (ok && writes)
        *writes = !sqlite3_stmt_readonly(stmt);
    sqlite3_finalize(next);
    sqlite3_finalize(stmt);
    return ok;
}
} // namespace

bool StoredSql::isReadOnly(Database &db, const QString &sql, QString *reason)
{
    return compiles(db, sql, &readsOnly, nullptr, true, reason);
}

StoredSql::TypedKind StoredSql::classifyTyped(Database &db, const QString &sql, QString *reason)
{
    bool writes = false;
    if (!compiles(db, sql, &staysInsideTheGate, nullptr, false, reason, &writes))
        return TypedKind::Refused;
    return writes ? TypedKind::Write : TypedKind::Read;
}

bool StoredSql::isColumnUpdate(
    Database &db, const QString &sql, const QString &table, const QString &column, QString *reason)
{
    UpdateTarget target{table.toUtf8(), column.toUtf8()};
    return compiles(db, sql, &readsAndUpdatesColumn, &target, false, reason);
}

SqlResult StoredSql::run(Database &db, const QString &sql, const QStringList &names,
    const QVariantList &values, QSet<QString> *verified, const StatementLimits *limits, QString *stoppedBy)
{
    if (!verified || !verified->contains(sql)) {
        if (!checkedReads().contains(sql)) {
            QString reason;
            if (!isReadOnly(db, sql, &reason)) {
                log().warn(u"Stored statement refused ({0}): {1}"_s, reason, sql);
                return {};
            }
            checkedReads().insert(sql);
        }
        if (verified)
            verified->insert(sql);
    }
    return limits ? db.executeStoredQuery(*limits, sql, names, values, stoppedBy)
                  : db.executeStoredQuery(sql, names, values, stoppedBy);
}

QVariant StoredSql::firstValue(const SqlRow &row)
{
    return row.first();
}

} // namespace qtx
