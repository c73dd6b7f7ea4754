#pragma once

#include "database/SqliteFile.h"

#include <QLatin1StringView>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace qtx {

class Clock;
class Database;
struct WriteResult;

// What happens to the database's files while the application runs: the
// backup and its restore, the swap-in of a downloaded file, a chosen file put
// in place, the journal found at start, files kept aside so nothing in them
// is lost, and clearing all data. Every change of the live file is a barrier
// of the write gate: it waits for the writes queued before it, closes both
// connections, changes the file and reopens them. The database owns one and
// announces the outcomes (fileOpened, fileReplaced, complete, error).
class DatabaseFiles : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView KEPT_FILE_PREFIX{"norvan_kept_"};
    // A backup the server failed to apply, kept for the next run.
    static constexpr QLatin1StringView KEPT_BACKUP_PREFIX{"norvan_backup_request_errors_"};
    static constexpr int SWAP_RETRY_INTERVAL_MS = 10000;
    static constexpr int SWAP_MAX_RETRIES = 3;

    explicit DatabaseFiles(Database &database);
    ~DatabaseFiles() override;

    // The synchronous ones return false with the reason.
    bool setBackupDatabase(QString *error = nullptr);
    bool switchToBackup(QString *error = nullptr);

    // How much of the copy a swap checks before it replaces the live file.
    enum class SwapCheck {
        Full, // integrity check and core tables
        // The caller has just run checkDatabaseFile on the source: the copy is
        // checked for its structure and core tables only.
        SourceChecked,
    };
    // What a swap does with a live file that may hold rows not yet sent (an
    // initial synchronisation sends none, and a damaged file cannot tell).
    enum class UnsentRows {
        Replace,
        KeepAside, // copied aside under a dated name first
    };
    // Asynchronous swap-in of a downloaded file: complete() or error() follows.
    // False (with "Error copying database") when it cannot start.
    bool completeSyncSwitch(const QString &file, QString *error = nullptr, SwapCheck check = SwapCheck::Full,
        UnsentRows unsent = UnsentRows::Replace);
    // Puts a copy of a chosen database file in place of the live one, checked
    // as a download is and refused when it brings triggers or views of its
    // own or, given acceptsPin, a PIN digest that fails it; a refused file
    // leaves the live one untouched. A journal beside the chosen file is
    // played back on a copy when it is the file's own and left out when it
    // is not.
    using PinCheck = std::function<bool(const QString &storedPin)>;
    bool adminSwitchDb(const QString &file, QString *error = nullptr, const PinCheck &acceptsPin = {});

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

    // Deletes every copy of the database the application made (the backup,
    // the download, files kept aside, working copies) and the live file (last,
    // and only once the others are gone), journals with them, and ends the
    // application; a failed deletion is reported and the application goes on.
    bool clearAllData(QString *error = nullptr);

    // Moves the file (and its journal, under the same new name) aside as
    // "norvan_kept_<time>.db", so nothing in it is lost; the new path, or
    // nothing with the reason.
    [[nodiscard]] QString keepAside(const QString &path, QString *error = nullptr);
    // A dated name in the storage directory that no file has yet.
    [[nodiscard]] QString keptFilePath() const;

    // A journal found beside the live file at start: played back on a copy,
    // which replaces the file only when it still holds what the file held.
    // A stranger's journal beside a file that is whole alone, with its user
    // row and core tables, is moved aside by itself and the file opens;
    // `notice` says so for the auditor. Otherwise file and journal go aside
    // together and the open fails. Touches files only, so it runs on the
    // writer thread.
    static bool recoverLiveJournal(
        const QString &directory, const Clock &clock, QString *error, QString *notice = nullptr);

    // What clearAllData calls to end the application (default: quit the event loop).
    void setExitHandler(std::function<void()> handler);
    void setSwapRetryInterval(int milliseconds);

private:
    void attemptSwapCopy();
    void onSwapAttempt(const WriteResult &result);
    void reopenAfterFileChange(const QString &failure = {});
    bool holdForFileChange(QString *error);
    // keepAside and keptFilePath for any thread, in the given directory.
    [[nodiscard]] static QString keepAside(
        const QString &directory, const Clock &clock, const QString &path, QString *error);
    [[nodiscard]] static QString keptFilePath(const QString &directory, const Clock &clock);

    Database &m_database;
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
    QTimer m_swapTimer;
    std::function<void()> m_exitHandler;
};

} // namespace qtx
