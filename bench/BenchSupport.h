#pragma once

#include "database/Database.h"
#include "database/DatabaseEvent.h"
#include "database/DatabaseResponder.h"
#include "platform/events/EventTarget.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

// What every benchmark measures with: the middle figure of its rounds, the
// time of one piece of work, and the database opened as the application opens it.
namespace qtx::bench {

// The middle of the figures (the upper one of an even count); 0 without any.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// How long the work took, in milliseconds.
inline double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Opens the device's database and waits for its answer, a minute at most;
// false when it reported an error or did not answer.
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
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    db.init(&responder);
    if (!opened)
        loop.exec();
    return opened;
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

// Runs statements on a raw connection; false, with sqlite3's message printed, when one fails.
inline bool execRaw(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "raw: %s\n", message ? message : "");
    sqlite3_free(message);
    return false;
}

} // namespace qtx::bench
