/*
 * Sets up the log file target completely before registering it, then listens for user names
 * through ApplicationInfo. The destructor undoes both links.
 */
#include "platform/log/LoggingAgent.h"

#include "platform/core/ApplicationInfo.h"
#include "platform/core/StoragePaths.h"
#include "platform/log/Log.h"
#include "platform/log/LogFileTarget.h"

#include <cstdio>

namespace qtx {

LoggingAgent::LoggingAgent(const QString &directory, const Clock *clock)
{
    QString dir = directory;
    // An empty directory means the standard storage directory; failing to create it is reported
    // but does not stop start-up.
    if (dir.isEmpty()) {
        QString why;
        if (!StoragePaths::ensureStorageDirectory(&why))
            std::fprintf(stderr, "log: %s; log lines will be lost\n", qPrintable(why));
        dir = StoragePaths::storageDirectory();
    }
    m_target = std::make_unique<LogFileTarget>(dir, clock);
#ifdef QT_DEBUG
    m_target->setMinimumLevel(LogLevel::Debug);
#else
    m_target->setMinimumLevel(LogLevel::All);
#endif
    m_target->setIncludeDate(true);
    m_target->setIncludeTime(true);
    m_target->setIncludeLevel(true);
    m_target->setIncludeCategory(true);
    m_target->setFieldSeparator(QStringLiteral("-"));
    Log::addTarget(m_target.get());
    ApplicationInfo::setUsernameSink([this](const QString &name) { setUsername(name); });
}

LoggingAgent::~LoggingAgent()
{
    // The sink captures this object and Log was given a raw pointer, so both must be released
    // before the members are destroyed.
    ApplicationInfo::setUsernameSink({});
    Log::removeTarget(m_target.get());
}

void LoggingAgent::setUsername(const QString &name)
{
    // The target is unregistered while flag and name change, so they take effect together.
    Log::removeTarget(m_target.get());
    m_target->setIncludeUsername(true);
    m_target->setUsername(name);
    Log::addTarget(m_target.get());
}

} // namespace qtx
