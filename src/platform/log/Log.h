#pragma once

#include "platform/log/LogLevel.h"
#include "platform/log/Logger.h"

#include <QStringList>

namespace qtx {

// The logging framework: hands out named loggers and passes every event to
// the registered targets. Safe to call from any thread (the database's write
// worker logs too); targets are called one event at a time.
class Log
{
public:
    [[nodiscard]] static Logger getLogger(const QString &category) { return Logger(category); }
    static void addTarget(LogTarget *target);
    static void removeTarget(LogTarget *target);
    static void dispatch(const LogEvent &event);

    // "{0}", "{1}" ... replaced by the arguments; other braces stay as written.
    [[nodiscard]] static QString substitute(const QString &message, const QStringList &args);
    // Line breaks written as "\r", "\n" (and "\u2028" ...), so a value from
    // outside (a user name, a server's text) cannot start a forged line.
    [[nodiscard]] static QString escapeLineBreaks(const QString &value);

    // Routes Qt's own messages (qWarning and the categorised ones) through the
    // targets, then on to the handler that was installed before.
    static void installQtMessageRouting();
    static void removeQtMessageRouting();
};

} // namespace qtx
