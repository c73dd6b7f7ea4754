/*
 * Checks a typed password against the stored digest and spaces out wrong tries. check() asks for a
 * configured password, then for the end of the wait, and only then compares; the lockout record
 * carries the count and the wait from one try to the next.
 */
#include "settings/QueryPagePassword.h"

#include "enrolment/PinDigest.h"
#include "platform/core/Clock.h"

using namespace Qt::StringLiterals;

namespace qtx {

QueryPagePassword::QueryPagePassword(QString stored, const Clock &clock)
    : m_stored(std::move(stored))
    , m_record(QString(SETTINGS_KEY), clock)
{ }

bool QueryPagePassword::isConfigured() const
{
    return !m_stored.trimmed().isEmpty();
}

qint64 QueryPagePassword::msToWait() const
{
    return m_record.msToWait();
}

QueryPagePassword::Outcome QueryPagePassword::check(const QString &typed)
{
    if (!isConfigured())
        return Outcome::NotConfigured;
    if (msToWait() > 0)
        return Outcome::Waiting;
    if (matches(typed, m_stored)) {
        m_record.clear();
        return Outcome::Accepted;
    }
    // The count is read before this failure is added: 0 earlier failures give 1000 ms, 3 give
    // 8000, and 9 would give 512000, cut to 300000. Capping the shift at 20 keeps the product far
    // inside 64 bits.
    const qint64 delay = qMin<qint64>(qint64(FIRST_DELAY_MS) << qMin(m_record.failures(), 20), MAX_DELAY_MS);
    m_record.recordFailure(delay);
    return Outcome::Refused;
}

QString QueryPagePassword::digest(const QString &password, int iterations)
{
    return PinDigest(iterations, PinDigest::LetterCase::Counts).hash(password);
}

bool QueryPagePassword::matches(const QString &typed, const QString &stored)
{
    return PinDigest::matches(typed, stored.trimmed(), PinDigest::LetterCase::Counts);
}

} // namespace qtx
