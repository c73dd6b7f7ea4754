#pragma once

#include "platform/log/LogLevel.h"

namespace qtx {

// Echoes the server's log lines to standard output, for --verbose.
class ConsoleLog : public LogTarget
{
public:
    void logEvent(const LogEvent &event) override;
};

} // namespace qtx
