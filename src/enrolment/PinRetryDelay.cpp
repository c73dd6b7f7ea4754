/*
 * Turns a run of wrong PINs into a growing wait and leaves the count and the end of the wait to
 * the LockoutRecord.
 */
#include "enrolment/PinRetryDelay.h"

#include "platform/core/Clock.h"

namespace qtx {

PinRetryDelay::PinRetryDelay(const Clock &clock)
    : m_record(QString(SETTINGS_KEY), clock)
{ }

int PinRetryDelay::delayAfter(int failures)
{
    if (failures < FREE_FAILURES)
        return 0;
    int delay = FIRST_DELAY_SECONDS;
    // Doubling stops once the cap is reached, so a long run cannot overflow: 4 failures give 0, 5
    // give 30, 6 give 60, 8 give 240, and 9 reach 480, cut to 300.
    for (int i = FREE_FAILURES; i < failures && delay < MAX_DELAY_SECONDS; ++i)
        delay *= 2;
    return qMin(delay, MAX_DELAY_SECONDS);
}

int PinRetryDelay::secondsToWait() const
{
    const qint64 ms = m_record.msToWait();
    // Rounded up: "1 s" is shown until the try is really open.
    return ms <= 0 ? 0 : static_cast<int>((ms + 999) / 1000);
}

void PinRetryDelay::recordFailure()
{
    // The count is read before this failure is recorded, hence the + 1.
    m_record.recordFailure(qint64(delayAfter(m_record.failures() + 1)) * 1000);
}

void PinRetryDelay::recordSuccess()
{
    m_record.clear();
}

} // namespace qtx
