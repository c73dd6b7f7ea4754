#pragma once

// What the perform benchmarks share beside bench/BenchSupport.h: a trace of
// the statements a connection runs, and those statements stepped through raw
// sqlite3 on a connection of its own.

#include <QStringList>

#include <cstdio>
#include <sqlite3.h>

namespace qtx::bench {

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

} // namespace qtx::bench
