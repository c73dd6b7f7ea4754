#pragma once

#include "platform/log/LogLevel.h"

#include <QString>

namespace qtx {

class Clock;

// Appends one line per accepted event to "log.txt" in the storage directory:
// month/day/year-HH:MM:SS.mmm-[LEVEL]-category-[user]-message CR LF.
// Each line is opened, written and closed on its own, so it is on disk when
// the logging call returns and a crash loses nothing already logged.
class LogFileTarget : public LogTarget
{
public:
    static constexpr QLatin1StringView LOG_FILE{"log.txt"};
    static constexpr QLatin1StringView OLD_LOG_FILE{"old_log.txt"};
    static constexpr qint32 LOG_SIZE_LIMIT = 2000000;

    // Resolves the log file in `directory` and rotates it once (see rotate()).
    explicit LogFileTarget(const QString &directory, const Clock *clock = nullptr);

    void logEvent(const LogEvent &event) override;
    void clear();

    [[nodiscard]] QString filePath() const { return m_filePath; }
    [[nodiscard]] QString formatLine(const LogEvent &event) const;

    // The categories of the UI toolkit and of the zip reader are dropped at
    // every level; the system's own categories never contain these texts.
    [[nodiscard]] static bool isFilteredCategory(const QString &category);

    void setMinimumLevel(LogLevel level) { m_minimumLevel = level; }
    void setIncludeDate(bool on) { m_includeDate = on; }
    void setIncludeTime(bool on) { m_includeTime = on; }
    void setIncludeLevel(bool on) { m_includeLevel = on; }
    void setIncludeCategory(bool on) { m_includeCategory = on; }
    void setFieldSeparator(const QString &separator) { m_separator = separator; }
    void setIncludeUsername(bool on) { m_includeUsername = on; }
    // A user name is typed by someone: its line breaks are escaped.
    void setUsername(const QString &name);
    [[nodiscard]] bool includeUsername() const { return m_includeUsername; }

private:
    void rotate();
    void append(const QByteArray &line);

    QString m_filePath;
    QString m_oldFilePath;
    const Clock *m_clock;
    LogLevel m_minimumLevel = LogLevel::All;
    bool m_includeDate = false;
    bool m_includeTime = false;
    bool m_includeLevel = false;
    bool m_includeCategory = false;
    QString m_separator = QStringLiteral(" ");
    bool m_includeUsername = false;
    QString m_username;
    bool m_failureReported = false;
};

} // namespace qtx
