#pragma once

#include "database/Transaction.h"

#include <QString>

namespace qtx {

class Clock;
class Database;

// Marking an audit attempted: its answers and instance rows go, and when an
// active agreement of its type names an attempted-audit type, it is
// instantiated again from that type's template.
class AuditAttempt
{
public:
    static constexpr int MAX_REASON_LENGTH = 2000;

    AuditAttempt(Database &db, const Clock &clock, const QString &userName);

    // A reason that is empty or only blanks is refused.
    [[nodiscard]] static bool isReasonGiven(const QString &reason);
    // Whether an active agreement of the audit's type names an attempted-audit type.
    [[nodiscard]] bool hasAttemptedType(const QString &auditNumber) const;
    // One transaction, so a failure of the re-instantiation leaves the audit
    // as it was instead of attempted with no rows. The reason is stored as typed.
    [[nodiscard]] Transaction transaction(const QString &auditNumber, const QString &reason) const;

private:
    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
};

} // namespace qtx
