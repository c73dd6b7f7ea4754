#pragma once

#include <QString>

namespace qtx {

// The design's levels. FATAL is our own: it is written like any other level
// and never ends the process.
enum class LogLevel { All = 0, Debug = 2, Info = 4, Warn = 6, Error = 8, Fatal = 1000 };

[[nodiscard]] QString logLevelName(LogLevel level);

struct LogEvent {
    LogLevel level = LogLevel::Info;
    QString category;
    QString message; // placeholders already replaced
};

// A destination for log events (the file target; tests add their own).
class LogTarget
{
public:
    virtual ~LogTarget() = default;
    virtual void logEvent(const LogEvent &event) = 0;
};

} // namespace qtx
