#pragma once

#include <QDateTime>
#include <QString>

namespace qtx {

class Clock;

// A run of wrong tries and the wait it set, kept in the settings under its
// key, so neither a restart nor a new screen ends a lock-out. The wait is
// counted from the last wrong try; a clock found before that moment (set
// back) counts it from now again, so turning the clock back never shortens
// a wait.
class LockoutRecord
{
public:
    LockoutRecord(QString key, const Clock &clock);

    [[nodiscard]] int failures() const { return m_failures; }
    [[nodiscard]] qint64 msToWait() const;

    // One more wrong try, after which the next waits `waitMs` (0: none).
    void recordFailure(qint64 waitMs);
    void clear();

private:
    void save() const;

    QString m_key;
    const Clock &m_clock;
    int m_failures = 0;
    mutable QDateTime m_failedAt;
    qint64 m_waitMs = 0;
};

} // namespace qtx
