#pragma once

#include <QString>

#include <memory>

namespace qtx {

class Clock;
class LogFileTarget;

// Configures the file target, registers it with the logging framework and
// later adds the user name to every line. One agent lives for the process.
class LoggingAgent
{
public:
    explicit LoggingAgent(const QString &directory = {}, const Clock *clock = nullptr);
    ~LoggingAgent();

    LoggingAgent(const LoggingAgent &) = delete;
    LoggingAgent &operator=(const LoggingAgent &) = delete;

    void setUsername(const QString &name);
    [[nodiscard]] LogFileTarget *target() const { return m_target.get(); }

private:
    std::unique_ptr<LogFileTarget> m_target;
};

} // namespace qtx
