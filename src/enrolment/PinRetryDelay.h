#pragma once

#include "enrolment/LockoutRecord.h"

#include <QDateTime>

namespace qtx {

class Clock;

// The wait between PIN tries after a run of wrong ones: the first five wrong
// PINs in a row cost nothing, and each further one makes the next try wait
// twice as long as the one before (30 s, 60 s, ... at most five minutes).
// The PIN login stays open and works offline; guessing just gets slow. The
// run and its wait are kept in the settings, so a restart does not end them.
class PinRetryDelay
{
public:
    static constexpr int FREE_FAILURES = 5;
    static constexpr int FIRST_DELAY_SECONDS = 30;
    static constexpr int MAX_DELAY_SECONDS = 300;
    static constexpr QLatin1StringView SETTINGS_KEY{"lockout/pin"};

    explicit PinRetryDelay(const Clock &clock);

    // Seconds until the next try is taken; 0 when it may be tried now.
    [[nodiscard]] int secondsToWait() const;
    [[nodiscard]] int failuresInARow() const { return m_record.failures(); }
    // The wait that the failures so far have set, 0 below the threshold.
    [[nodiscard]] int currentDelaySeconds() const { return delayAfter(m_record.failures()); }

    void recordFailure();
    void recordSuccess();

private:
    [[nodiscard]] static int delayAfter(int failures);

    LockoutRecord m_record;
};

} // namespace qtx
