#pragma once

#include <QDateTime>
#include <QString>

namespace qtx {

// Dates as the database keeps them: Julian day numbers (REAL, UTC), the form
// of SQLite's julianday(), and the "YYYY-MM-DD HH:MM:SS" texts (UTC) that the
// engine's own now-function writes.
class SqlDates
{
public:
    [[nodiscard]] static double toJulianDay(const QDateTime &dateTime);
    [[nodiscard]] static QDateTime fromJulianDay(double julianDay);
    // An invalid QDateTime when the text is no date.
    [[nodiscard]] static QDateTime fromEngineText(const QString &text);
    // True for declared types that hold dates (DATE, DATETIME, TIMESTAMP).
    [[nodiscard]] static bool isDateType(const char *declaredType);
};

} // namespace qtx
