/*
 * Adds up a visit's hours as minutes, with a default when the sum is zero, and moves dates by
 * minutes.
 */
#include "calendar/SchedulingUtil.h"

#include "database/Database.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

double SchedulingUtil::getVisitDurationInMinutes(Database &db, const QString &visitNumber)
{
    const SqlResult rows = db.executeQuery(QString(QUERY_DURATIONS), {u":visit_no"_s}, {visitNumber});
    double minutes = 0;
    for (const SqlRow &row : rows) {
        // Rows in other units add nothing: 1.5 and 2 in HRS give 210.
        if (row.text(u"DURATION_UNIT"_s) != u"HRS"_s)
            continue;
        const double hours = row.real(u"DURATION_NBR"_s);
        if (std::isfinite(hours))
            minutes += hours * 60;
    }
    return minutes == 0 ? DEFAULT_DURATION_MINUTES : minutes;
}

QDateTime SchedulingUtil::getNewDateByMinutes(const QDateTime &date, double minutes)
{
    if (!date.isValid() || !std::isfinite(minutes))
        return date;
    // Rounded to whole milliseconds, so fractions count: 0.5 adds 30000.
    return date.addMSecs(qint64(std::llround(minutes * 60000)));
}

} // namespace qtx
