#pragma once

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>

namespace qtx {

class Database;

// Whether a visit planned for a later day may already be performed: a
// business unit may allow its auditors to start a number of days early.
class BUPerformCutoffUtil
{
public:
    static constexpr QLatin1StringView CHECK_REFS{
        "SELECT RV_ABBREVIATION FROM norvan_ref_codes WHERE RV_DOMAIN = 'PERFORM FUTURE AUDIT' "
        "AND RV_LOW_VALUE = :bu"};

    BUPerformCutoffUtil() = delete;

    // The days early the unit allows: the whole part of the stored number,
    // 0 for no row or a value that is no number.
    [[nodiscard]] static int allowedDaysEarly(Database &db, const QString &businessUnit);
    // True when 00:00 of now's day plus the allowed days is at or after the planned day.
    [[nodiscard]] static bool checkBURule(
        Database &db, const QString &businessUnit, const QDateTime &plannedDay, const QDateTime &now);
    // The rule for an already known number of days.
    [[nodiscard]] static bool isWithinCutoff(
        int daysEarly, const QDateTime &plannedDay, const QDateTime &now);
};

} // namespace qtx
