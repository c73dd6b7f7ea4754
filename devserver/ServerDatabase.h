#pragma once

#include "database/SqliteConnection.h"
#include "sync/wire/Table.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qtx {

// The organisation's own data on the stand-in sync server: one SQLite file
// made from the schema resource and the data scripts, into which uploads are
// applied and from which every auditor's database file is built. Earlier
// reports are kept apart, in a file of their own, and handed out per visit.
//
// Identifiers from requests are matched against this schema and quoted;
// values are always bound.
class ServerDatabase
{
public:
    static constexpr QLatin1StringView MASTER_FILE{"server.db"};
    static constexpr QLatin1StringView ARCHIVE_FILE{"report-archive.db"};
    static constexpr QLatin1StringView DATA_SCRIPT{"demo-data.sql"};
    static constexpr QLatin1StringView REPORTS_SCRIPT{"demo-reports.sql"};

    struct ApplyResult {
        int rows = 0;
        int deletions = 0;
        // Rows, tables and deletions that were refused or failed.
        QStringList errors;
    };

    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    // Creates the files in `folder` from the schema and the data scripts of
    // `dataFolder` (missing scripts leave their tables empty).
    bool create(const QString &folder, const QString &dataFolder, QString *error = nullptr);
    // Opens files made earlier (by create or by the benchmark generator).
    bool open(const QString &folder, QString *error = nullptr);

    [[nodiscard]] SqliteConnection &connection() { return m_master; }
    [[nodiscard]] const QString &folder() const { return m_folder; }
    // Runs a script of several statements on the master file.
    bool runScript(const QString &sql, QString *error = nullptr);

    // Applies recorded deletions, then the uploaded tables, in one
    // transaction. A deletion runs only when it is the recorded form on the
    // key of a known table; anything else is refused and counted.
    ApplyResult applyUpload(const QStringList &deletions, const QList<Table> &tables);

    // A fresh auditor's file: a copy of the data, then the upload triggers.
    bool buildUserFile(const QString &target, QString *error = nullptr);

    // The archived report rows of the facilities and audit types of a visit.
    [[nodiscard]] QList<Table> reportsForVisit(const QString &visitNo, QString *error = nullptr);

    [[nodiscard]] bool hasTable(const QString &name) const;

private:
    struct TableInfo {
        QString name;
        QList<ColumnSchema> columns;
        QStringList keyColumns;
    };

    bool loadSchema(QString *error);
    [[nodiscard]] const TableInfo *findTable(const QString &name) const;
    bool applyDeletion(const QString &statement, QString *error);
    int applyTable(const Table &table, QStringList &errors);

    QString m_folder;
    SqliteConnection m_master;
    QHash<QString, TableInfo> m_tables; // by upper-cased name
};

} // namespace qtx
