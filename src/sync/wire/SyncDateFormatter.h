#pragma once

#include <QDateTime>
#include <QString>

namespace qtx {

// Writes a date-time as the wire date text: "3/7/2024 9:5:3 AM", local time,
// no padding, no milliseconds.
class SyncDateFormatter
{
public:
    [[nodiscard]] static QString formatDate(const QDateTime &dateTime);

private:
    [[nodiscard]] static QString getHourString(int hour24);
    [[nodiscard]] static QString getMeridian(int hour24);
};

} // namespace qtx
