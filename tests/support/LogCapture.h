#pragma once

#include "platform/log/LogLevel.h"

#include <QList>
#include <QStringList>

namespace qtx::test {

// Collects every log event while it lives, so tests can assert what was logged.
class LogCapture : public LogTarget
{
public:
    LogCapture();
    ~LogCapture() override;

    void logEvent(const LogEvent &event) override { m_events.append(event); }

    [[nodiscard]] const QList<LogEvent> &events() const { return m_events; }
    // "LEVEL category message" lines, for compact comparisons.
    [[nodiscard]] QStringList lines() const;
    [[nodiscard]] bool contains(LogLevel level, const QString &messagePart) const;
    void clear() { m_events.clear(); }

private:
    QList<LogEvent> m_events;
};

} // namespace qtx::test
