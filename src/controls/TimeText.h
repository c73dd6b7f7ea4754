#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

namespace qtx {

// The two ways the controls write a time of day.
class TimeText
{
public:
    // "12:05 AM", "1:07 PM": the hour without a leading zero, 0 written as 12.
    [[nodiscard]] static QString twelveHour(int hours, int minutes);
    // The pattern "hh:mm a": a two-digit hour from 01 to 12 and the locale's AM/PM marker.
    [[nodiscard]] static QString paddedTwelveHour(QTime time, const QLocale &locale = QLocale());
};

} // namespace qtx
