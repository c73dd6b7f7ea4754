#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace qtx {

// A database file on the disk together with its rollback journal. The two
// live and die together: a journal left behind is played back into whatever
// file next takes the name, so every step here that deletes, replaces or
// checks a file handles its journal in the same step. Files only, no
// connection kept: safe on any thread.
class SqliteFile
{
public:
    SqliteFile() = delete;

    [[nodiscard]] static QString journalPath(const QString &path);
    // Removes the file and its journal; false (with the reason) when either stays.
    static bool removeFile(const QString &path, QString *error = nullptr);
    // Removes a journal that cannot belong to the file beside it.
    static bool removeJournal(const QString &path, QString *error = nullptr);
    // Moves a file that must survive a failure (it stays where it was).
    static bool moveFile(const QString &from, const QString &to, QString *error = nullptr);
    // Copies a file into a new one, in the kernel where the platform allows.
    // A copy that failed because the file could not grow says "not enough
    // storage" and sets outOfStorage.
    static bool copyFile(
        const QString &source, const QString &target, QString *error, bool *outOfStorage = nullptr);
    // Takes a written file's bytes to the disk.
    static bool flushToDisk(const QString &path, QString *error);

    // What a file must show before it may replace the live one.
    enum class Check {
        None,
        Structure, // it opens and holds the server-built core tables
        Full, // the same, and it passes PRAGMA integrity_check
        // The same, for a file from outside: its triggers and views are the
        // server schema's, name and text, so none of its own acts on the
        // device's writes.
        Chosen,
    };
    [[nodiscard]] static bool check(const QString &path, Check check, QString *error = nullptr);
    [[nodiscard]] static bool checkDatabaseFile(const QString &path, QString *error = nullptr);
    [[nodiscard]] static bool checkDatabaseStructure(const QString &path, QString *error = nullptr);
    [[nodiscard]] static QStringList requiredServerTables();

    // Copies source beside the live file, checks the copy as asked, flushes it
    // and renames it over the live file, so the live file is never half
    // written, not even after a power cut: a rename can reach the disk before
    // the data it names.
    // `accept`, when given, checks the copy further.
    enum class ReplaceOutcome { Replaced, CopyFailed, Refused, NoStorage };
    using FileCheck = std::function<bool(const QString &path, QString *error)>;
    static ReplaceOutcome replaceLiveFile(const QString &source, const QString &live, Check check,
        QString *error, const FileCheck &accept = {});

    // Whether every PIN digest the file's `users` rows hold passes acceptsPin.
    [[nodiscard]] static bool checkStoredPins(
        const QString &path, const std::function<bool(const QString &storedPin)> &acceptsPin, QString *error);

    // True when any table of the file holds a row marked for upload; also
    // true when that cannot be told because the file cannot be read.
    [[nodiscard]] static bool mayHoldUnsentRows(const QString &path);

    // Plays the journal beside `file` back onto a copy at `copy`, leaving the
    // file and its journal as they are. Played: the result keeps what the file
    // held without the journal (it was the file's own), and `copy` holds it
    // with no journal beside it. Otherwise `copy` is gone: a journal whose
    // playback would take that away is a stranger's, and one that could not be
    // tried is Failed. `aloneEnrolled` learns whether the file alone, without
    // the journal, is whole and holds the user row and the core tables of an
    // enrolled device.
    enum class JournalPlayback { Played, Stranger, Failed };
    static JournalPlayback playJournalOnCopy(
        const QString &file, const QString &copy, QString *reason, bool *aloneEnrolled = nullptr);
};

} // namespace qtx
