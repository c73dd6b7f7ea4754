/*
 * Handles SQLite databases as whole files: it checks them, copies and deletes them with their
 * rollback journals, and swaps a new one in for the live one. Checks open the file read-only and
 * return false with a reason. replaceLiveFile works on a sibling copy and renames it over the live
 * file as the last step, so a refused source leaves the live database as it was. playJournalOnCopy
 * tries a leftover journal on a copy and compares what the file holds with and without it.
 */
#include "database/SqliteFile.h"

#include "database/ServerSchema.h"
#include "database/SqlIdentifier.h"
#include "database/SqliteConnection.h"
#include "platform/core/StorageError.h"
#include "platform/core/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Puts a finished file in place in one step; the source goes on failure.
bool renameOver(const QString &from, const QString &to, QString *error)
{
    if (SqliteFile::moveFile(from, to, error))
        return true;
    QFile::remove(from);
    return false;
}

// Names come back in lower case, ready to compare with requiredServerTables. An empty list may
// mean a failure, so callers pass an empty error string and test that afterwards.
QStringList tableNames(SqliteConnection &connection, QString *error)
{
    SqlResult rows;
    if (!connection.query(
            u"SELECT lower(name) AS name FROM sqlite_master WHERE type = 'table'"_s, {}, {}, &rows, error))
        return {};
    QStringList present;
    for (const SqlRow &row : std::as_const(rows))
        present.append(row.text(u"name"_s));
    return present;
}

// The triggers and views the server schema creates, by name, with their text
// as the engine keeps it: built once from the schema itself, so the text
// compared is the engine's own spelling of it.
const QHash<QString, QString> &serverCode()
{
    // Built at the first call and kept for the life of the process. If the schema cannot be built
    // the map stays empty, and holdsOnlyServerCode then refuses a file with any trigger or view.
    static const QHash<QString, QString> code = [] {
        QHash<QString, QString> found;
        SqliteConnection connection;
        SqlResult rows;
        if (connection.open(u":memory:"_s) && ServerSchema::createTables(connection)
            && ServerSchema::createTriggers(connection)
            && connection.query(
                u"SELECT name, sql FROM sqlite_master WHERE type IN ('trigger', 'view')"_s, {}, {}, &rows)) {
            for (const SqlRow &row : std::as_const(rows))
                found.insert(row.text(u"name"_s), row.text(u"sql"_s));
        }
        return found;
    }();
    return code;
}

// Both the name and the exact text must match the server's, so a known trigger name with a changed
// body counts as foreign. Server code that is absent from the file is not reported.
bool holdsOnlyServerCode(SqliteConnection &connection, const QString &path, QString *error)
{
    SqlResult rows;
    QString reason;
    if (!connection.query(u"SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger', 'view')"_s,
            {}, {}, &rows, &reason)) {
        setError(error, reason);
        return false;
    }
    const QHash<QString, QString> &server = serverCode();
    QStringList foreign;
    for (const SqlRow &row : std::as_const(rows)) {
        const auto known = server.constFind(row.text(u"name"_s));
        if (known == server.cend() || *known != row.text(u"sql"_s))
            foreign.append(u"%1 %2"_s.arg(row.text(u"type"_s), row.text(u"name"_s)));
    }
    if (foreign.isEmpty())
        return true;
    setError(error,
        u"%1 holds triggers or views that are not the server's: %2"_s.arg(path, foreign.join(u", "_s)));
    return false;
}

// What a file holds that a journal's playback must not take away.
struct HeldContent {
    // Set when the integrity check answers "ok". The other two fields are filled only after that,
    // so they stay false for an unreadable file.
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
    // A missing users table makes the query fail, which counts the same as having no user.
    held.userRow = connection.query(u"SELECT count(*) AS n FROM users"_s, {}, {}, &rows) && !rows.isEmpty()
        && rows.first().integer(u"n"_s) > 0;
    QString error;
    const QStringList present = tableNames(connection, &error);
    // An empty error means the table list was really read; each required table must then be in it
    // for the flag to stay true.
    held.coreTables = error.isEmpty();
    for (const QString &table : SqliteFile::requiredServerTables())
        held.coreTables = held.coreTables && present.contains(table);
    return held;
}
} // namespace

// This is the name under which SQLite itself looks for a database's rollback journal, so it must
// not differ.
QString SqliteFile::journalPath(const QString &path)
{
    return path + u"-journal"_s;
}

bool SqliteFile::removeJournal(const QString &path, QString *error)
{
    const QString journal = journalPath(path);
    QFile file(journal);
    // A journal that is not there counts as removed, so callers need not test for it first.
    if (!file.exists() || file.remove())
        return true;
    setError(error, u"cannot delete %1: %2"_s.arg(journal, file.errorString()));
    return false;
}

bool SqliteFile::removeFile(const QString &path, QString *error)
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

// Unlike QFile::rename, this replaces an existing target. Both paths should be on one volume,
// since a rename does not carry data across file systems.
bool SqliteFile::moveFile(const QString &from, const QString &to, QString *error)
{
    std::error_code code;
    std::filesystem::rename(
        std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), code);
    if (!code)
        return true;
    setError(error, u"cannot move %1 to %2: %3"_s.arg(from, to, QString::fromStdString(code.message())));
    return false;
}

bool SqliteFile::copyFile(const QString &source, const QString &target, QString *error, bool *outOfStorage)
{
    // QFile::copy refuses an existing target, and an old journal beside it would be applied to the
    // new copy. The result is not tested, because a target that could not be removed makes the
    // copy below fail.
    removeFile(target);
    QFile in(source);
    // Cleared so that a value left by an earlier call is not taken for the cause of this failure,
    // and saved right after the copy before other calls can change it.
    errno = 0;
    if (in.copy(target))
        return true;
    const int failure = errno;
    const QStorageInfo volume(QFileInfo(target).absolutePath());
    // The error code may not tell, so free space is compared too: a 40 MB source with 10 MB left
    // on the target's volume counts as full.
    const bool full = StorageError::isOutOfStorage(failure)
        || (volume.isValid() && volume.bytesAvailable() < QFileInfo(source).size());
    setError(error,
        StorageError::describe(full,
            u"cannot copy %1 to %2: %3"_s.arg(source, target,
                failure != 0 ? QString::fromLocal8Bit(std::strerror(failure)) : in.errorString())));
    // Written only when the copy failed, so the caller must give the variable its starting value.
    if (outOfStorage)
        *outOfStorage = full;
    QFile::remove(target);
    return false;
}

bool SqliteFile::flushToDisk(const QString &path, QString *error)
{
    return WholeFile::flushToDisk(path, error);
}

// Spelled in lower case because tableNames returns lower-case names and the comparison is exact.
QStringList SqliteFile::requiredServerTables()
{
    return {u"nv_audit_templates"_s, u"nv_visits"_s, u"nv_audits"_s, u"nv_sync_tables"_s, u"user_deletes"_s};
}

bool SqliteFile::checkDatabaseFile(const QString &path, QString *error)
{
    return check(path, Check::Full, error);
}

bool SqliteFile::checkDatabaseStructure(const QString &path, QString *error)
{
    return check(path, Check::Structure, error);
}

// The levels build on each other: None accepts at once, Structure wants a file that opens and has
// the required tables, Full adds the integrity check, and Chosen also refuses foreign triggers and
// views.
bool SqliteFile::check(const QString &path, Check check, QString *error)
{
    if (check == Check::None)
        return true;
    const QFileInfo info(path);
    // SQLite takes a file of zero bytes for a valid empty database, so emptiness is caught here.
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
    if (check == Check::Full || check == Check::Chosen) {
        SqlResult rows;
        if (!connection.query(u"PRAGMA integrity_check"_s, {}, {}, &rows, &reason)) {
            setError(error, u"%1 is not a usable database: %2"_s.arg(path, reason));
            return false;
        }
        // A sound file gives the single row "ok"; otherwise the rows describe problems, and the
        // first of them goes into the message.
        if (rows.isEmpty() || rows.first().text(u"integrity_check"_s) != u"ok") {
            setError(error,
                u"%1 fails the integrity check: %2"_s.arg(
                    path, rows.isEmpty() ? QString() : rows.first().text(u"integrity_check"_s)));
            return false;
        }
    }
    const QStringList present = tableNames(connection, &reason);
    // Each failure above has already returned, so a non-empty reason can only come from reading
    // the table names.
    if (!reason.isEmpty()) {
        setError(error, reason);
        return false;
    }
    QStringList missing;
    for (const QString &table : requiredServerTables()) {
        if (!present.contains(table))
            missing.append(table);
    }
    if (!missing.isEmpty()) {
        setError(error, u"%1 lacks the tables %2"_s.arg(path, missing.join(u", "_s)));
        return false;
    }
    return check != Check::Chosen || holdsOnlyServerCode(connection, path, error);
}

// Hands each non-empty PIN in users to acceptsPin and stops at the first one refused. The error
// names the file but not the PIN.
bool SqliteFile::checkStoredPins(
    const QString &path, const std::function<bool(const QString &storedPin)> &acceptsPin, QString *error)
{
    SqliteConnection connection;
    QString reason;
    if (!connection.openReadOnly(path, &reason)) {
        setError(error, reason);
        return false;
    }
    // A file without the column holds no PIN to check.
    SqlResult rows;
    if (!connection.query(u"SELECT 1 AS found FROM pragma_table_info('users') WHERE lower(name) = 'pin'"_s,
            {}, {}, &rows, &reason)
        || rows.isEmpty()) {
        // No row and no reason means that the query ran and found no such column; a reason means
        // that it failed.
        if (reason.isEmpty())
            return true;
        setError(error, reason);
        return false;
    }
    if (!connection.query(u"SELECT pin FROM users"_s, {}, {}, &rows, &reason)) {
        setError(error, reason);
        return false;
    }
    for (const SqlRow &row : std::as_const(rows)) {
        const QString pin = row.text(u"pin"_s);
        if (!pin.isEmpty() && !acceptsPin(pin)) {
            setError(error, u"%1 holds a PIN this device cannot check"_s.arg(path));
            return false;
        }
    }
    return true;
}

// The new file is copied beside the live one, checked, flushed and renamed into place. NoStorage
// and CopyFailed report trouble with files, Refused that the content did not pass. The incoming
// copy is removed on each failure.
SqliteFile::ReplaceOutcome SqliteFile::replaceLiveFile(
    const QString &source, const QString &live, Check check, QString *error, const FileCheck &accept)
{
    // Lying in the live file's directory, the copy can be renamed over it within one volume.
    const QString incoming = live + u".incoming"_s;
    bool full = false;
    if (!copyFile(source, incoming, error, &full))
        return full ? ReplaceOutcome::NoStorage : ReplaceOutcome::CopyFailed;
    // accept is optional and sees the copy only after the built-in check has passed.
    if (!SqliteFile::check(incoming, check, error) || (accept && !accept(incoming, error))) {
        removeFile(incoming);
        return ReplaceOutcome::Refused;
    }
    // A journal left beside the old file would be played back into the new one.
    if (!removeJournal(live, error)) {
        removeFile(incoming);
        return ReplaceOutcome::CopyFailed;
    }
    // The data must reach the disk before the rename, or a power cut could leave the live name on
    // a file with missing content.
    if (!flushToDisk(incoming, error)) {
        QFile::remove(incoming);
        return ReplaceOutcome::CopyFailed;
    }
    if (!renameOver(incoming, live, error))
        return ReplaceOutcome::CopyFailed;
    return ReplaceOutcome::Replaced;
}

// Answers true in case of doubt: a file that cannot be opened or queried counts as holding unsent
// rows, and only a missing file or a complete search without a hit gives false.
bool SqliteFile::mayHoldUnsentRows(const QString &path)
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
        // In user_deletes any row counts, elsewhere only one whose DIRTY_FLG is 'Y'; a table with
        // nothing but 'N' rows does not. A table name cannot be a bound parameter, so it is quoted
        // into the text.
        const QString sql = name.compare(u"user_deletes"_s, Qt::CaseInsensitive) == 0
            ? u"SELECT 1 AS found FROM %1 LIMIT 1"_s.arg(SqlIdentifier::quoted(name))
            : u"SELECT 1 AS found FROM %1 WHERE DIRTY_FLG = 'Y' LIMIT 1"_s.arg(SqlIdentifier::quoted(name));
        SqlResult rows;
        if (!connection.query(sql, {}, {}, &rows) || !rows.isEmpty())
            return true;
    }
    return false;
}

// Makes two copies, one without the journal and one with it, and leaves the original and its
// journal untouched. After Played the file at copy remains for the caller, with the journal
// applied; with any other outcome it is removed.
SqliteFile::JournalPlayback SqliteFile::playJournalOnCopy(
    const QString &file, const QString &copy, QString *reason, bool *aloneEnrolled)
{
    const QString plain = copy + u".plain"_s;
    // copyFile clears an old journal beside the target, so the QFile::copy of the journal, which
    // would refuse an existing file, comes after it.
    bool ok = copyFile(file, plain, reason) && copyFile(file, copy, reason)
        && QFile::copy(journalPath(file), journalPath(copy));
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
        // A copy that no longer opens once the journal is played (its schema
        // pages mixed with another file's) holds nothing readable: the
        // journal is judged by that result, as one that leaves a readable
        // file without the device's content is.
        QString playedReason;
        if (connection.open(copy, &playedReason))
            after = heldContent(connection);
        // Closed before the journal is deleted, so no connection has it in use. One that was not
        // played must go too, or a later opening would meet it again.
        connection.close();
        ok = removeJournal(copy, reason);
    }
    removeFile(plain);
    // If copying failed, before still has its defaults and this reports false.
    if (aloneEnrolled)
        *aloneEnrolled = before.readable && before.userRow && before.coreTables;
    // What the file held without the journal must still be there after it;
    // when the file alone cannot be read, the result must hold the user row
    // and the core tables of an enrolled device.
    const bool needUser = !before.readable || before.userRow;
    // A file that alone has tables but no user passes if the tables survive. One with both that
    // loses its user row is a Stranger, and an unreadable one needs both afterwards.
    const bool needCore = !before.readable || before.coreTables;
    if (ok && after.readable && (!needUser || after.userRow) && (!needCore || after.coreTables))
        return JournalPlayback::Played;
    removeFile(copy);
    // Stranger means that the playback was carried out and its result rejected; Failed means that
    // copying or removing the journal did not work.
    return tried && ok ? JournalPlayback::Stranger : JournalPlayback::Failed;
}

} // namespace qtx
