#pragma once

#include "database/Database.h"
#include "database/SqliteConnection.h"
#include "database/Transaction.h"
#include "sync/SyncBase.h"
#include "sync/wire/Table.h"
#include "sync/wire/User.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace qtx {

// What every synchronisation client shares: assembling the sync request from
// the local database (the User record, the deletions recorded since the last
// sync and the dirty rows of the tables listed for upload), the backup of the
// live file before the request leaves, the fault texts, and the application
// of table records that the server sends back.
class SyncClient : public SyncBase
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DIRTY_FLAG_COLUMN{"DIRTY_FLG"};
    static constexpr QLatin1StringView BACKUP_FAILED_KEY{"SyncBackupFailed"};

    // Takes the database that NorvanHolder holds now.
    // The database it reads and writes is handed in; it lives longer than the client.
    explicit SyncClient(Database &database, QObject *parent = nullptr);
    ~SyncClient() override;

    void setCode(const QString &code) { m_code = code; }
    [[nodiscard]] const QString &code() const { return m_code; }

    // Assembles the request and sends it; a date makes it an update sync.
    // Returns at once; the outcome arrives as SynchronizationEvents.
    virtual void synchronizeDatabase(const std::optional<QDateTime> &lastSync);

    [[nodiscard]] bool isUpdate() const { return m_isUpdate; }
    [[nodiscard]] const User &user() const { return m_user; }
    [[nodiscard]] Database *database() const { return m_db; }
    // The run on whose behalf writes are held in the gate once the changes
    // are read (see DatabaseFiles::holdWritesForSync); none holds nothing.
    void setWriteHoldOwner(QObject *owner) { m_writeHoldOwner = owner; }

    // Adds one insert-or-replace per row of each table record, from index
    // `start` on, to `transaction`. Table and column names are taken only
    // where the local schema knows them (unknown columns are skipped and
    // logged, unknown tables and those outside `allowedTables` are skipped);
    // a record without columns is skipped. Returns the rows added. A value
    // that cannot be converted throws QTXDateFormatter::ParseError.
    int processTables(const QList<Table> &tables, int start, Transaction &transaction,
        const QStringList &allowedTables = {});

    // The schema table a sync-table name designates: the table of the same
    // name (case aside), else the first whose name occurs literally in it.
    [[nodiscard]] const TableSchema *findSchemaTable(
        const QList<TableSchema> &schema, const QString &syncName) const;

    // The language to send; the suite overwrites it, possibly with none.
    QString syncLanguage = QStringLiteral("ENGLISH");

protected:
    virtual void setUser();
    void sendRemoteObject(const QVariant &argument) override;
    // Copies the live file over the backup; false (with the reason) when the
    // copy failed.
    virtual bool performBackupOperation(QString *error);
    void handleRemoteFault(const RemoteFault &fault) override;
    // The date from which recorded deletions are sent.
    [[nodiscard]] virtual QDateTime deletionCutOff() const;

    void dispatchBackupFailed(const QString &reason);

    QPointer<Database> m_db;
    QPointer<QObject> m_writeHoldOwner;
    bool m_isUpdate = false;
    std::optional<QDateTime> m_lastSyncDate;
    // last_sync_date of the `users` row, when it holds one.
    std::optional<QDateTime> m_storedLastSync;
    QString m_syncProfile;
    QString m_code;
    User m_user;

private:
    void onSchemaLoaded(const QList<TableSchema> &schema);
    void appendDeletions(QVariantList &request);
    void appendTables(QVariantList &request, const QList<TableSchema> &schema);
    [[nodiscard]] std::optional<Table> dirtyRows(const QString &syncName, const TableSchema &table);
};

} // namespace qtx
