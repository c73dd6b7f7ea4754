#pragma once

#include "database/Database.h"
#include "database/DatabaseEvent.h"
#include "database/DatabaseResponder.h"
#include "platform/events/EventTarget.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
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

} // namespace qtx::bench
