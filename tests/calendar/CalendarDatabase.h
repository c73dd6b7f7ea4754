#pragma once

#include "support/LiveFixture.h"

#include <QDateTime>
#include <QVariantMap>

namespace qtx::test {

// One calendar test's database: visit V1 with audit A1 (type FOOD of
// programme PRG1 in business unit BU1, category ROUTINE, company C-9) at
// facility FAC1 for client CLI1, scheduled on 10 March 2026 from 09:00 to
// 11:00 local time, its perform row in status CREATED, and the employee E1
// of user jdoe. Tests add their rows before open().
class CalendarDatabase : public LiveFixture
{
public:
    static constexpr QLatin1StringView VISIT{"V1"};
    static constexpr QLatin1StringView AUDIT{"A1"};
    static constexpr QLatin1StringView FACILITY{"FAC1"};
    static constexpr QLatin1StringView CLIENT{"CLI1"};
    static constexpr QLatin1StringView USER{"jdoe"};
    static constexpr QLatin1StringView EMPLOYEE{"E1"};

    CalendarDatabase();

    // Another audit of a visit at FAC1 for CLI1, with its perform row.
    CalendarDatabase &addAudit(const QString &auditNo, const QString &visitNo, const QVariantMap &extra = {});
    CalendarDatabase &addVisit(const QString &visitNo, const QVariantMap &extra = {});
    // A blackout row; columns by name (WEEKLY_BLACKOUT_DATE, BLACKOUT_DATE, OBD_ATTRIBUTE2, FAC_CODE ...).
    CalendarDatabase &addBlackout(const QVariantMap &columns);
    CalendarDatabase &setAudit(const QString &auditNo, const QVariantMap &columns);

    // A day as the back office stores a date without a time: 00:00 UTC.
    [[nodiscard]] static QDateTime storedDate(QDate day);
    [[nodiscard]] static QDateTime local(QDate day, QTime time);

private:
    int m_blackouts = 0;
};

} // namespace qtx::test
