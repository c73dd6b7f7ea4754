#pragma once

#include "bench/BenchSupport.h"
#include "database/Database.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "state/NorvanHolder.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

// What the calendar controls' benchmarks share: timed rounds, a widget
// painted off the screen, and a device file of the demo data with many
// generated visits.
namespace qtx::bench {

// The median of the rounds' times, in milliseconds.
inline double medianMs(int rounds, const std::function<void()> &work)
{
    std::vector<double> runs;
    for (int r = 0; r < rounds; ++r)
        runs.push_back(timeMs(work));
    return median(runs);
}

inline void paintInto(QWidget *widget, QImage &image)
{
    QPainter painter(&image);
    widget->render(&painter);
}

// A date and time as the device file stores it: a Julian day of UTC.
inline double julianDay(const QDateTime &when)
{
    const QDateTime utc = when.toUTC();
    return utc.date().toJulianDay() - 0.5 + utc.time().msecsSinceStartOfDay() / 86400000.0;
}

// The demo data's device file in `device` (its server built in `server`),
// then `count` visits added past the application in one transaction, the
// statements of visit i from `visit`; false, having said why, on a failure.
inline bool demoFileWithVisits(
    const QString &server, const QString &device, int count, const std::function<QByteArray(int)> &visit)
{
    const QString live = device + u'/' + QString::fromLatin1(Database::LIVE_FILE);
    {
        ServerDatabase data;
        QString error;
        if (!data.create(server, DemoData::builtInFolder(), &error) || !data.buildUserFile(live, &error)) {
            std::fprintf(stderr, "the demo file was not built: %s\n", qPrintable(error));
            return false;
        }
    }
    sqlite3 *raw = nullptr;
    if (sqlite3_open(live.toUtf8().constData(), &raw) != SQLITE_OK) {
        sqlite3_close(raw);
        std::fprintf(stderr, "the demo file did not open\n");
        return false;
    }
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    bool ok = true;
    for (int i = 0; i < count && ok; ++i)
        ok = sqlite3_exec(raw, visit(i).constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(raw, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    if (!ok)
        std::fprintf(stderr, "the visits were not added\n");
    return ok;
}

// Opens the device file as the application does, its holders following it.
inline bool openDevice(Database &db)
{
    NorvanHolder::follow(db);
    if (openDatabase(db))
        return true;
    std::fprintf(stderr, "the database did not open\n");
    return false;
}

} // namespace qtx::bench
