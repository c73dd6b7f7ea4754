/*
 * Decides whether a planned visit may be performed yet, by adding the business unit's allowance in
 * days to today and comparing midnights.
 */
#include "visit/BUPerformCutoffUtil.h"

#include "database/Database.h"

#include <QTimeZone>

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

int BUPerformCutoffUtil::allowedDaysEarly(Database &db, const QString &businessUnit)
{
    const SqlResult rows = db.executeQuery(QString(CHECK_REFS), {u":bu"_s}, {businessUnit});
    if (rows.isEmpty())
        return 0;
    bool isNumber = false;
    const double value = rows.at(0).text(u"RV_ABBREVIATION"_s).trimmed().toDouble(&isNumber);
    // A number too large for a day count is as meaningless as no number.
    if (!isNumber || !std::isfinite(value) || std::abs(value) > 100000)
        return 0;
    return int(std::trunc(value));
}

bool BUPerformCutoffUtil::isWithinCutoff(int daysEarly, const QDateTime &plannedDay, const QDateTime &now)
{
    if (!plannedDay.isValid() || !now.isValid())
        return false;
    // With 2 days early on 5 March the cutoff is 7 March 00:00. A visit planned for 7 March 00:00
    // passes, one for 08:00 that day does not, so callers pass the start of the day.
    const QDateTime cutoff = now.date().addDays(daysEarly).startOfDay(now.timeZone());
    return cutoff >= plannedDay;
}

bool BUPerformCutoffUtil::checkBURule(
    Database &db, const QString &businessUnit, const QDateTime &plannedDay, const QDateTime &now)
{
    return isWithinCutoff(allowedDaysEarly(db, businessUnit), plannedDay, now);
}

} // namespace qtx
