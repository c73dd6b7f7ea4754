/*
 * Turns log events into UTF-8 lines and appends them to a log file in the given directory. The
 * constructor resolves both paths and then rotates, so the size is checked once per object and the
 * log may outgrow the limit while the process runs. Each event passes the level and category
 * filters, is built from the switched-on fields and is appended. Failures go to stderr rather than
 * into the log itself.
 */
#include "platform/log/LogFileTarget.h"

#include "platform/core/Clock.h"
#include "platform/core/WholeFile.h"
#include "platform/log/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace qtx {

LogFileTarget::LogFileTarget(const QString &directory, const Clock *clock)
    : m_filePath(QDir(directory).filePath(QString(LOG_FILE)))
    , m_oldFilePath(QDir(directory).filePath(QString(OLD_LOG_FILE)))
    , m_clock(clock ? clock : &Clock::system())
{
    rotate();
}

void LogFileTarget::rotate()
{
    const QFileInfo info(m_filePath);
    // Exactly 2000000 bytes still stays; 2000001 is rotated.
    if (!info.exists() || info.size() <= LOG_SIZE_LIMIT)
        return;
    // A failure never leaves a half old log, and the log is kept until its copy is.
    QString error;
    if (!WholeFile::copy(m_filePath, m_oldFilePath, &error)) {
        std::fprintf(stderr, "log: could not keep the previous log: %s\n", qPrintable(error));
        return;
    }
    clear();
}

void LogFileTarget::clear()
{
    QFile f(m_filePath);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.close();
}

// Matches the text anywhere in the category: "qt.network" is dropped, while "org.qtx.platform"
// passes because its "qt" is followed by "x".
bool LogFileTarget::isFilteredCategory(const QString &category)
{
    return category.contains(u"qt.") || category.contains(u"quazip");
}

void LogFileTarget::setUsername(const QString &name)
{
    m_username = Log::escapeLineBreaks(name);
}

QString LogFileTarget::formatLine(const LogEvent &event) const
{
    const QDateTime now = m_clock->now();
    QString line;
    line.reserve(64 + event.message.size());
    if (m_includeDate) {
        const QDate d = now.date();
        // Month and day are not padded: 5 March 2024 with separator "-" gives "3/5/2024-".
        line += QString::number(d.month()) + u'/' + QString::number(d.day()) + u'/'
            + QString::number(d.year()).rightJustified(4, u'0') + m_separator;
    }
    if (m_includeTime) {
        const QTime t = now.time();
        line += QStringLiteral("%1:%2:%3.%4")
                    .arg(t.hour(), 2, 10, QChar(u'0'))
                    .arg(t.minute(), 2, 10, QChar(u'0'))
                    .arg(t.second(), 2, 10, QChar(u'0'))
                    .arg(t.msec(), 3, 10, QChar(u'0'))
            + m_separator;
    }
    if (m_includeLevel)
        line += u'[' + logLevelName(event.level) + u']' + m_separator;
    if (m_includeCategory)
        line += event.category + m_separator;
    if (m_includeUsername)
        line += u'[' + m_username + u']' + m_separator;
    line += event.message;
    return line;
}

void LogFileTarget::logEvent(const LogEvent &event)
{
    // Compares the enum's numbers, so a minimum of Debug (2) drops events of level All (0).
    if (static_cast<int>(event.level) < static_cast<int>(m_minimumLevel))
        return;
    if (isFilteredCategory(event.category))
        return;
    append(formatLine(event).toUtf8() + "\r\n");
}

void LogFileTarget::append(const QByteArray &line)
{
    QFile f(m_filePath);
    // A short write counts as a failure too.
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(line) == line.size();
    f.close();
    if (ok) {
        // Success re-arms the report, so the next run of failures is announced again.
        m_failureReported = false;
        return;
    }
    // The line is lost; say so once per run of failures, never to the caller.
    if (!m_failureReported) {
        m_failureReported = true;
        std::fprintf(
            stderr, "log: cannot write %s: %s\n", qPrintable(m_filePath), qPrintable(f.errorString()));
    }
}

} // namespace qtx
