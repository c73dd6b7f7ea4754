/*
 * Copies a database file and its rollback journal while a transaction is still open, using
 * SQLite's C API directly. Success is carried through ok, so a failed step skips the later
 * statements and the copying, but not the rollback and close.
 */
#include "support/CrashedTransaction.h"

#include <QFile>

#include <sqlite3.h>

namespace qtx::test {

namespace {

bool run(sqlite3 *db, const QString &sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

bool copyOver(const QString &from, const QString &to, QString *error)
{
    // QFile::copy never overwrites, so an older copy has to go first.
    QFile::remove(to);
    if (QFile::copy(from, to))
        return true;
    *error = QStringLiteral("cannot copy %1 to %2").arg(from, to);
    return false;
}

} // namespace

bool captureCrashedTransaction(
    const QString &database, const QStringList &statements, const QString &copyTo, QString *error)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(database.toUtf8().constData(), &db) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        // SQLite usually hands out a handle even when opening fails, and it must still be closed.
        sqlite3_close(db);
        return false;
    }
    bool ok = run(db, QStringLiteral("PRAGMA journal_mode=DELETE"), error)
        && run(db, QStringLiteral("PRAGMA cache_size=1"), error) && run(db, QStringLiteral("BEGIN"), error);
    for (const QString &statement : statements)
        ok = ok && run(db, statement, error);
    const QString journal = database + QStringLiteral("-journal");
    if (ok && !QFile::exists(journal)) {
        *error = QStringLiteral("the transaction left no journal");
        ok = false;
    }
    // Must come before ROLLBACK, which restores the changed pages and, in DELETE mode, removes the
    // journal.
    ok = ok && copyOver(database, copyTo, error)
        && copyOver(journal, copyTo + QStringLiteral("-journal"), error);
    run(db, QStringLiteral("ROLLBACK"), error);
    sqlite3_close(db);
    return ok;
}

} // namespace qtx::test
