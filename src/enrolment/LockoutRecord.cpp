/*
 * Keeps a failure count and a timed wait in step with the settings: the constructor loads them,
 * and changes are written back at once through save.
 */
#include "enrolment/LockoutRecord.h"

#include "platform/core/AppSettings.h"
#include "platform/core/Clock.h"

using namespace Qt::StringLiterals;

namespace qtx {

LockoutRecord::LockoutRecord(QString key, const Clock &clock)
    : m_key(std::move(key))
    , m_clock(clock)
{
    m_failures = qMax(0, AppSettings::integer(m_key + u"/failures"_s, 0));
    m_failedAt = QDateTime::fromString(AppSettings::text(m_key + u"/failedAt"_s), Qt::ISODateWithMs);
    m_waitMs = qMax<qint64>(0, AppSettings::value(m_key + u"/waitMs"_s, 0).toLongLong());
    // Without a valid time there is nothing to count from, so m_failedAt is valid whenever
    // m_waitMs is positive.
    if (!m_failedAt.isValid())
        m_waitMs = 0;
}

qint64 LockoutRecord::msToWait() const
{
    if (m_waitMs <= 0)
        return 0;
    const QDateTime now = m_clock.now();
    // With a wait of 30000 ms, 10 s after the failure leaves 20000; a clock an hour behind the
    // failure moves m_failedAt to now, and the full 30000 remain.
    if (now < m_failedAt) {
        m_failedAt = now;
        save();
    }
    return qMax<qint64>(0, m_waitMs - m_failedAt.msecsTo(now));
}

void LockoutRecord::recordFailure(qint64 waitMs)
{
    ++m_failures;
    m_failedAt = m_clock.now();
    m_waitMs = qMax<qint64>(0, waitMs);
    save();
}

void LockoutRecord::clear()
{
    if (m_failures == 0 && m_waitMs == 0)
        return;
    m_failures = 0;
    m_failedAt = {};
    m_waitMs = 0;
    save();
}

void LockoutRecord::save() const
{
    AppSettings::setValue(m_key + u"/failures"_s, m_failures);
    // Written in UTC, so the text reads back as the same instant after a time zone change.
    AppSettings::setValue(m_key + u"/failedAt"_s, m_failedAt.toUTC().toString(Qt::ISODateWithMs));
    AppSettings::setValue(m_key + u"/waitMs"_s, m_waitMs);
}

} // namespace qtx
