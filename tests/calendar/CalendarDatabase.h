#pragma once

#include "database/Transaction.h"
#include "platform/core/Clock.h"
#include "support/FixtureBuilder.h"
#include "support/TestStorage.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include <memory>

namespace qtx {
class Database;
}

namespace qtx::test {

// One calendar test's database: visit V1 with audit A1 (type FOOD of
// programme PRG1 in business unit BU1, category ROUTINE, company C-9) at
// facility FAC1 for client CLI1, its perform row in status CREATED, and the
// employee E1 of user jdoe. Tests add their rows through builder() before
// open().
class CalendarDatabase
{
public:
    static constexpr QLatin1StringView VISIT{"V1"};
    static constexpr QLatin1StringView AUDIT{"A1"};
    static constexpr QLatin1StringView FACILITY{"FAC1"};
    static constexpr QLatin1StringView CLIENT{"CLI1"};
    static constexpr QLatin1StringView USER{"jdoe"};
    static constexpr QLatin1StringView EMPLOYEE{"E1"};

    CalendarDatabase();
    ~CalendarDatabase();

    [[nodiscard]] FixtureBuilder &builder() { return m_builder; }
    // Another audit of a visit at FAC1 for CLI1, with its perform row.
    CalendarDatabase &addAudit(const QString &auditNo, const QString &visitNo, const QVariantMap &extra = {});
    CalendarDatabase &addVisit(const QString &visitNo, const QVariantMap &extra = {});
    // A blackout row; columns by name (WEEKLY_BLACKOUT_DATE, BLACKOUT_DATE, OBD_ATTRIBUTE2, FAC_CODE ...).
    CalendarDatabase &addBlackout(const QVariantMap &columns);
    CalendarDatabase &setAudit(const QString &auditNo, const QVariantMap &columns);

    // Finishes the file and opens it; false (with the reason in errorText) on failure.
    [[nodiscard]] bool open();
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] Database &db() const { return *m_db; }
    [[nodiscard]] ManualClock &clock() { return m_clock; }

    // Runs a transaction through a write queue of its own; false with the
    // queue's message in errorText when it was rolled back.
    [[nodiscard]] bool run(const Transaction &transaction);
    [[nodiscard]] QList<QVariantMap> rows(const QString &sql, const QVariantMap &parameters = {}) const;
    [[nodiscard]] QVariant value(const QString &sql, const QVariantMap &parameters = {}) const;

    // A day as the back office stores a date without a time: 00:00 UTC.
    [[nodiscard]] static QDateTime storedDate(QDate day);
    [[nodiscard]] static QDateTime local(QDate day, QTime time);

private:
    TestStorage m_storage;
    FixtureBuilder m_builder;
    ManualClock m_clock;
    std::unique_ptr<Database> m_db;
    QString m_error;
    int m_blackouts = 0;
};

} // namespace qtx::test
