/*
 * Joins the log's targets on construction and leaves them on destruction; lines() and contains()
 * read the events gathered in between.
 */
#include "support/LogCapture.h"

#include "platform/log/Log.h"

namespace qtx::test {

LogCapture::LogCapture()
{
    Log::addTarget(this);
}

LogCapture::~LogCapture()
{
    Log::removeTarget(this);
}

QStringList LogCapture::lines() const
{
    QStringList out;
    for (const LogEvent &e : m_events)
        out << logLevelName(e.level) + u' ' + e.category + u' ' + e.message;
    return out;
}

// The level must match exactly; the text is a case-sensitive part of the message.
bool LogCapture::contains(LogLevel level, const QString &messagePart) const
{
    for (const LogEvent &e : m_events) {
        if (e.level == level && e.message.contains(messagePart))
            return true;
    }
    return false;
}

} // namespace qtx::test
