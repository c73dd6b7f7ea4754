#pragma once

// What the perform benchmarks share: the median, a trace of the statements a
// connection runs, those statements stepped through raw sqlite3, and the
// database opened as the application opens it.

#include "database/Database.h"
#include "database/DatabaseEvent.h"
#include "database/DatabaseResponder.h"
#include "platform/events/EventTarget.h"

#include <QEventLoop>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace qtx::bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The statements a connection runs, with their values bound in.
struct StatementTrace {
    QStringList statements;
    bool on = false;

    static int record(unsigned type, void *context, void *statement, void *)
    {
        auto *trace = static_cast<StatementTrace *>(context);
        if (type != SQLITE_TRACE_STMT || !trace->on)
            return 0;
        char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
        if (sql) {
            trace->statements.append(QString::fromUtf8(sql));
            sqlite3_free(sql);
        }
        return 0;
    }
};

// Steps every row and reads every column, as a caller that keeps the rows does.
inline void stepRaw(sqlite3 *db, const QStringList &statements)
{
    for (const QString &sql : statements) {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
            continue;
        }
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                (void)(sqlite3_column_type(stmt, c) == SQLITE_TEXT ? sqlite3_column_bytes(stmt, c)
                                                                   : int(sqlite3_column_double(stmt, c)));
        sqlite3_finalize(stmt);
    }
}

inline bool openDatabase(Database &db)
{
    DatabaseResponder responder;
    QEventLoop loop;
    bool opened = false;
    EventTarget::addEventListener(&responder, QString(DatabaseEvent::RESULT_EVENT), &loop, [&](Event &) {
        opened = true;
        loop.quit();
    });
    EventTarget::addEventListener(
        &responder, QString(DatabaseEvent::ERROR_EVENT), &loop, [&](Event &) { loop.quit(); });
    db.init(&responder);
    loop.exec();
    return opened;
}

} // namespace qtx::bench
