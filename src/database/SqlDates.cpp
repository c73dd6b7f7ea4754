/*
 * Converts between QDateTime and the stored date forms, using milliseconds since the Unix epoch as
 * the common ground for day numbers.
 */
#include "database/SqlDates.h"

#include <QTimeZone>

#include <cmath>
#include <cstring>

namespace qtx {

namespace {
constexpr double UNIX_EPOCH_JULIAN_DAY = 2440587.5;
constexpr double MS_PER_DAY = 86400000.0;
} // namespace

double SqlDates::toJulianDay(const QDateTime &dateTime)
{
    // One day after the epoch is 86400000 ms, which gives 1 + 2440587.5 = 2440588.5.
    return double(dateTime.toMSecsSinceEpoch()) / MS_PER_DAY + UNIX_EPOCH_JULIAN_DAY;
}

QDateTime SqlDates::fromJulianDay(double julianDay)
{
    if (!std::isfinite(julianDay))
        return {};
    // Near this size a double resolves about 0.04 ms, so rounding restores the millisecond that
    // truncation could lose.
    const auto ms = qint64(std::llround((julianDay - UNIX_EPOCH_JULIAN_DAY) * MS_PER_DAY));
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QDateTime SqlDates::fromEngineText(const QString &text)
{
    // The length test must come first, as it keeps at(4) and at(7) in range.
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    QString iso = text;
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    // The engine writes UTC without saying so.
    if (parsed.timeSpec() == Qt::LocalTime)
        parsed.setTimeSpec(Qt::UTC);
    return parsed;
}

bool SqlDates::isDateType(const char *declaredType)
{
    if (!declaredType)
        return false;
    const QByteArray type = QByteArray(declaredType).toUpper();
    return type.contains("DATE") || type.startsWith("TIMESTAMP");
}

} // namespace qtx
