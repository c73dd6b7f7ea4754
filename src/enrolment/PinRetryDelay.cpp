#include "enrolment/PinRetryDelay.h"

#include "platform/core/Clock.h"

namespace qtx {

PinRetryDelay::PinRetryDelay(const Clock &clock)
    : m_clock(clock)
{ }

int PinRetryDelay::currentDelaySeconds() const
{
    if (m_failures < FREE_FAILURES)
        return 0;
    int delay = FIRST_DELAY_SECONDS;
    for (int i = FREE_FAILURES; i < m_failures && delay < MAX_DELAY_SECONDS; ++i)
        delay *= 2;
    return qMin(delay, MAX_DELAY_SECONDS);
}

int PinRetryDelay::secondsToWait() const
{
    if (!m_nextTry.isValid())
        return 0;
    const qint64 ms = m_clock.now().msecsTo(m_nextTry);
    if (ms <= 0)
        return 0;
    // Rounded up: "1 s" is shown until the try is really open.
    return static_cast<int>((ms + 999) / 1000);
}

void PinRetryDelay::recordFailure()
{
    ++m_failures;
    const int delay = currentDelaySeconds();
    m_nextTry = delay > 0 ? m_clock.now().addSecs(delay) : QDateTime();
}

void PinRetryDelay::recordSuccess()
{
    m_failures = 0;
    m_nextTry = QDateTime();
}

} // namespace qtx
