#pragma once

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>

namespace qtx {

class Database;

// The planned length of a visit and the end it gives a start.
class SchedulingUtil
{
public:
    static constexpr QLatin1StringView QUERY_DURATIONS{
        "SELECT DURATION_UNIT, DURATION_NBR FROM nv_audits WHERE VISIT_NO = :visit_no"};
    static constexpr int DEFAULT_DURATION_MINUTES = 120;

    SchedulingUtil() = delete;

    // The hours of the visit's audits whose unit is exactly "HRS", in
    // minutes; 120 when they give none. Other units ("DAYS", "hrs") count for nothing.
    [[nodiscard]] static double getVisitDurationInMinutes(Database &db, const QString &visitNumber);
    // The date that many minutes later, as elapsed time.
    [[nodiscard]] static QDateTime getNewDateByMinutes(const QDateTime &date, double minutes);
};

} // namespace qtx
