#pragma once

#include "enrolment/LockoutRecord.h"

#include <QDateTime>
#include <QString>

namespace qtx {

class Clock;

// The password of the hidden query page. The setting holds only a salted
// digest in the PIN's stored form (PinDigest, letter case kept), never
// the password; without the setting the page cannot be opened at all. The
// typed text is compared exactly (letter case and blanks count). Each wrong
// try doubles the wait before the next try is even looked at, from one second
// up to five minutes, so the page cannot be guessed at speed; the tries and
// the wait are kept in the settings, so neither a restart nor a new page ends
// the wait.
class QueryPagePassword
{
public:
    static constexpr QLatin1StringView SETTING{"queryPage/passwordHash"};
    static constexpr int FIRST_DELAY_MS = 1000;
    static constexpr int MAX_DELAY_MS = 300000;
    static constexpr QLatin1StringView SETTINGS_KEY{"lockout/queryPage"};

    enum class Outcome { Accepted, Refused, Waiting, NotConfigured };

    // `stored` is the setting's value (empty: none configured).
    QueryPagePassword(QString stored, const Clock &clock);

    [[nodiscard]] bool isConfigured() const;
    // Waiting: a try inside the wait after a wrong one, not checked at all.
    Outcome check(const QString &typed);
    [[nodiscard]] qint64 msToWait() const;
    [[nodiscard]] int wrongTries() const { return m_record.failures(); }

    // The stored form for a password, with a new random salt; what a
    // device's settings are given.
    [[nodiscard]] static QString digest(const QString &password, int iterations = 50000);
    [[nodiscard]] static bool matches(const QString &typed, const QString &stored);

private:
    QString m_stored;
    LockoutRecord m_record;
};

} // namespace qtx
