#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qtx {

// Weekday abbreviations of the blackout table and the reading of stored dates
// as the auditor's calendar days.
class DateUtil
{
public:
    DateUtil() = delete;

    // "SUN" 0 to "SAT" 6, the text upper-cased and matched whole; nothing for
    // any other text.
    [[nodiscard]] static std::optional<int> dayOfWeekToNumber(const QString &text);
    // The reverse; an empty text for a number outside 0 to 6.
    [[nodiscard]] static QString dayNumberToBlackoutAbbreviation(int number);
    // The weekday of a day, 0 (Sunday) to 6.
    [[nodiscard]] static int weekdayNumber(QDate day);

    // A stored date-time in local time. The back office stores a date without
    // a time as 00:00 UTC: that is the auditor's calendar day at local
    // midnight, not the evening before west of UTC or a morning hour east of it.
    [[nodiscard]] static QDateTime toLocal(const QDateTime &stored);
    // The local calendar day of a stored date-time, the same way; a date
    // without a time needs no time-zone conversion.
    [[nodiscard]] static QDate localDay(const QDateTime &stored);
    // Local midnight at the start of the day.
    [[nodiscard]] static QDateTime startOfDay(QDate day);
    // The same instant without its seconds and milliseconds.
    [[nodiscard]] static QDateTime toMinute(const QDateTime &dateTime);
    // The last second of the day, local time.
    [[nodiscard]] static QDateTime endOfDay(QDate day);
};

} // namespace qtx
