#pragma once

#include "database/Transaction.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <optional>

namespace qtx {

class Database;

// What the actual-times pane reads and writes of a visit. A visit whose
// audits ask for automatic times has its start stamped by a button and its
// end at submission; every other visit has both picked by hand and written
// at submission.
class ActualTimes
{
public:
    static constexpr QLatin1StringView START_AFTER_END{"ERROR: Start time after end time"};
    // The Start button stamps a start this much before the tap, for the time spent arriving.
    static constexpr int START_LEAD_MINUTES = 15;

    static const QString UPDATE_VISIT_SET_ACTUAL_START;
    static const QString UPDATE_AUDIT_SET_ACTUAL_START;
    static const QString UPDATE_VISIT_SET_ACTUAL_END;
    static const QString UPDATE_AUDIT_SET_ACTUAL_END;
    static const QString GET_ACTUAL_TIMES;
    static const QString GET_AUTOMATIC_TIMES;

    struct Recorded {
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
    };

    [[nodiscard]] static bool isAutomatic(Database &db, const QString &visitNumber);
    // Only a flag of exactly "Y" makes a stored time a recorded one.
    [[nodiscard]] static Recorded recorded(Database &db, const QString &visitNumber);

    // The two manual statements; throws ActualTimesError when the start is
    // after the end (equal times pass).
    [[nodiscard]] static QList<SqlStatement> manualStatements(const QString &visitNumber,
        const std::optional<QDateTime> &start, const std::optional<QDateTime> &end, const QString &userName,
        const QDateTime &now);
    // The day of the first with the hour and minute given.
    [[nodiscard]] static std::optional<QDateTime> onDay(
        const std::optional<QDateTime> &day, int hours, int minutes);
};

} // namespace qtx
