#pragma once

// What the benchmarks time with: a median of rounds, one timed run, and a
// statement stepped through raw sqlite3 as a caller that keeps its rows does,
// the yardstick the project's read path is set beside.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace qtx::bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

inline double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Steps every row and reads every column; the bound values are text. The
// number of non-empty values read, or -1 when the statement did not prepare.
inline qint64 stepRaw(
    sqlite3 *db, const QString &sql, const QStringList &names = {}, const QStringList &bound = {})
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
        return -1;
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray value = bound.at(i).toUtf8();
        sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, names.at(i).toUtf8().constData()),
            value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    qint64 values = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const int type = sqlite3_column_type(stmt, c);
            if (type == SQLITE_TEXT || type == SQLITE_BLOB)
                values += sqlite3_column_bytes(stmt, c) > 0;
            else
                values += sqlite3_column_double(stmt, c) != 0;
        }
    }
    sqlite3_finalize(stmt);
    return values;
}

} // namespace qtx::bench
