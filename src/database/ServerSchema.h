#pragma once

#include <QString>
#include <QStringList>

namespace qtx {

class SqliteConnection;

// The schema of the database that the sync server builds, kept as one
// resource: the tables, views and indexes, and apart from them the triggers
// that mark changed rows for upload. Whoever builds such a file (the stand-in
// server, test fixtures) creates the tables, loads the data, and only then
// creates the triggers, so the delivered rows are not dirty.
class ServerSchema
{
public:
    ServerSchema() = delete;

    static constexpr QLatin1StringView TABLES_RESOURCE{":/schema/server-schema.sql"};
    static constexpr QLatin1StringView TRIGGERS_RESOURCE{":/schema/server-triggers.sql"};

    [[nodiscard]] static QString tablesSql();
    [[nodiscard]] static QString triggersSql();

    // The statements of a script one by one, comments kept; a trigger body
    // with its inner semicolons stays one statement.
    [[nodiscard]] static QStringList splitStatements(const QString &script);
    [[nodiscard]] static QStringList tableStatements();
    [[nodiscard]] static QStringList triggerStatements();

    // Names of the tables the script declares, in declared order.
    [[nodiscard]] static QStringList tableNames();
    // The tables that carry DIRTY_FLG, the ones the sync may upload.
    [[nodiscard]] static QStringList dirtyFlagTables();

    // Runs the statements on an open connection inside one transaction; false
    // (with the failing statement's error) leaves the file as it was.
    static bool createTables(SqliteConnection &connection, QString *error = nullptr);
    static bool createTriggers(SqliteConnection &connection, QString *error = nullptr);
};

} // namespace qtx
