/*
 * Maps weekday abbreviations to numbers and back through one table whose index is the number, and
 * reads stored date-times as local ones. A stored time of exactly 00:00 UTC counts as a bare date
 * and keeps its calendar day; any other time is converted as an instant.
 */
#include "calendar/DateUtil.h"

#include "platform/core/WallClock.h"

#include <array>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const std::array<QLatin1StringView, 7> abbreviations{
    "SUN"_L1, "MON"_L1, "TUE"_L1, "WED"_L1, "THU"_L1, "FRI"_L1, "SAT"_L1};
} // namespace

std::optional<int> DateUtil::dayOfWeekToNumber(const QString &text)
{
    const QString upper = text.toUpper();
    for (int i = 0; i < int(abbreviations.size()); ++i) {
        if (upper == abbreviations.at(std::size_t(i)))
            return i;
    }
    return std::nullopt;
}

QString DateUtil::dayNumberToBlackoutAbbreviation(int number)
{
    if (number < 0 || number >= int(abbreviations.size()))
        return {};
    return QString(abbreviations.at(std::size_t(number)));
}

int DateUtil::weekdayNumber(QDate day)
{
    // Qt counts Monday as 1 and Sunday as 7, so the remainder turns only Sunday into 0.
    return day.dayOfWeek() % 7;
}

QDateTime DateUtil::toLocal(const QDateTime &stored)
{
    if (!stored.isValid())
        return {};
    const QDateTime utc = stored.toUTC();
    // At UTC+1, 10 March 00:00Z stays 10 March 00:00 local, while 08:00Z becomes 09:00.
    if (utc.time() == QTime(0, 0))
        return startOfDay(utc.date());
    return stored.toLocalTime();
}

QDate DateUtil::localDay(const QDateTime &stored)
{
    if (!stored.isValid())
        return {};
    const QDateTime utc = stored.timeSpec() == Qt::UTC ? stored : stored.toUTC();
    if (utc.time() == QTime(0, 0))
        return utc.date();
    return stored.toLocalTime().date();
}

QDateTime DateUtil::startOfDay(QDate day)
{
    return WallClock::at(day, QTime(0, 0));
}

QDateTime DateUtil::toMinute(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    const QTime time = dateTime.time();
    // 10:15:42.500 goes back by 42500 ms to 10:15:00.000.
    return dateTime.addMSecs(-(time.second() * 1000 + time.msec()));
}

QDateTime DateUtil::endOfDay(QDate day)
{
    return WallClock::at(day, QTime(23, 59, 59));
}

} // namespace qtx
