/*
 * Writes an event as time, level and message in UTF-8, flushing at once so that piped output isn't
 * held back.
 */
#include "devserver/ConsoleLog.h"

#include <QTime>

#include <cstdio>

namespace qtx {

void ConsoleLog::logEvent(const LogEvent &event)
{
    const QByteArray line = QTime::currentTime().toString(u"HH:mm:ss.zzz").toUtf8() + ' '
        + logLevelName(event.level).toUtf8() + ' ' + event.message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace qtx
