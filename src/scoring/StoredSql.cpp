/*
 * Decides whether SQL text held as data is one read-only statement, and runs it only if so. The
 * check compiles the text without executing it, under an authorizer that is set on the read
 * connection for just that time. A caller may pass a set of texts already accepted, which spares
 * repeated checks.
 */
#include "scoring/StoredSql.h"

#include "database/Database.h"
#include "platform/log/Logger.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger s_log(u"org.qtx.scoring.StoredSql"_s);

// SQLite calls this for each action while it compiles a statement; one denied action makes the
// prepare fail, so whatever is not listed here is refused.
int readsOnly(void *, int action, const char *, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

} // namespace

bool StoredSql::isReadOnly(Database &db, const QString &sql, QString *reason)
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
    sqlite3_set_authorizer(handle, &readsOnly, nullptr);
    const int rc = sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &stmt, &tail);
    // Whatever follows the first statement must compile to nothing: blanks,
    // comments and empty statements only.
    sqlite3_stmt *next = nullptr;
    const int nextRc
        = (rc == SQLITE_OK && tail) ? sqlite3_prepare_v2(handle, tail, -1, &next, nullptr) : SQLITE_OK;
    // The authorizer belongs to the connection, not the statement; left in place it would also
    // judge later statements.
    sqlite3_set_authorizer(handle, nullptr, nullptr);

    bool ok = true;
    if (rc != SQLITE_OK || !stmt) {
        ok = false;
        if (reason)
            *reason = rc == SQLITE_OK ? u"no statement"_s : QString::fromUtf8(sqlite3_errmsg(handle));
    } else if (!sqlite3_stmt_readonly(stmt)) {
        ok = false;
        if (reason)
            *reason = u"the statement could write"_s;
    } else if (nextRc != SQLITE_OK || next) {
        ok = false;
        if (reason)
            *reason = u"more than one statement"_s;
    }
    sqlite3_finalize(next);
    sqlite3_finalize(stmt);
    return ok;
}

QList<QVariantMap> StoredSql::run(Database &db, const QString &sql, const QStringList &names,
    const QVariantList &values, QSet<QString> *verified)
{
    // The set is keyed by the exact text. Refusals are not remembered, so a refused text is
    // checked and logged again on each call, and its caller sees an empty list, as for no rows.
    if (!verified || !verified->contains(sql)) {
        QString reason;
        if (!isReadOnly(db, sql, &reason)) {
            s_log.warn(u"Stored statement refused ({0}): {1}"_s, reason, sql);
            return {};
        }
        if (verified)
            verified->insert(sql);
    }
    return db.executeQuery(sql, names, values);
}

QVariant StoredSql::firstValue(const QVariantMap &row)
{
    return row.isEmpty() ? QVariant() : row.constBegin().value();
}

} // namespace qtx
