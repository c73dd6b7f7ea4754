#include "settings/QueryPagePassword.h"

#include "enrolment/PinDigest.h"
#include "platform/core/Clock.h"

using namespace Qt::StringLiterals;

namespace qtx {

QueryPagePassword::QueryPagePassword(QString stored, const Clock &clock)
    : m_stored(std::move(stored))
    , m_clock(clock)
{ }

bool QueryPagePassword::isConfigured() const
{
    return !m_stored.trimmed().isEmpty();
}

qint64 QueryPagePassword::msToWait() const
{
    if (!m_nextTry.isValid())
        return 0;
    return qMax<qint64>(0, m_clock.now().msecsTo(m_nextTry));
}

QueryPagePassword::Outcome QueryPagePassword::check(const QString &typed)
{
    if (!isConfigured())
        return Outcome::NotConfigured;
    if (msToWait() > 0)
        return Outcome::Waiting;
    if (matches(typed, m_stored)) {
        m_wrongTries = 0;
        m_nextTry = {};
        return Outcome::Accepted;
    }
    ++m_wrongTries;
    const qint64 delay = qMin<qint64>(qint64(FIRST_DELAY_MS) << qMin(m_wrongTries - 1, 20), MAX_DELAY_MS);
    m_nextTry = m_clock.now().addMSecs(delay);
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
