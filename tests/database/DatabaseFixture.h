#pragma once

#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "database/ServerSchema.h"
#include "support/EventSpy.h"

#include <QSignalSpy>
#include <QString>
#include <QTest>

#include <sqlite3.h>

namespace qtx::test {

// Runs SQL text (several statements) on a file with its own connection, the
// way the server or a fixture writes a database the application did not make.
inline bool runSqlOnFile(const QString &path, const QString &sql, QString *error = nullptr)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    char *message = nullptr;
    // One transaction for the whole text: a schema of a hundred tables is one commit.
    const QByteArray text = "BEGIN;\n" + sql.toUtf8() + "\n;COMMIT;";
    int rc = sqlite3_exec(db, text.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && error)
        *error = QString::fromUtf8(message);
    sqlite3_free(message);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

inline QString serverSchemaSql()
{
    return ServerSchema::tablesSql();
}

// A server-built database file made from the project's schema, plus extra SQL.
inline bool makeServerDatabase(const QString &path, const QString &extraSql = {}, QString *error = nullptr)
{
    const QString schema = serverSchemaSql();
    if (schema.isEmpty()) {
        if (error)
            *error = QStringLiteral("the server schema resource cannot be read");
        return false;
    }
    return runSqlOnFile(path, schema + QStringLiteral("\n") + extraSql, error);
}

// Opens a database in dir and waits for its start-up result.
inline bool initDatabase(Database &db, QString *resultData = nullptr)
{
    DatabaseResponder responder;
    EventSpy<DatabaseEvent> result(&responder, DatabaseEvent::RESULT_EVENT);
    EventSpy<DatabaseEvent> failure(&responder, DatabaseEvent::ERROR_EVENT);
    db.init(&responder);
    if (!QTest::qWaitFor([&] { return result.count() + failure.count() > 0; }, 10000))
        return false;
    if (result.isEmpty())
        return false;
    if (resultData)
        *resultData = result.first().data().toString();
    return true;
}

} // namespace qtx::test
