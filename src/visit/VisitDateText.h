#pragma once

#include <QDateTime>
#include <QString>

namespace qtx {

// The long form the visit's schedule box shows a date in, in the device's
// time zone: "Tue Mar 5 09:07:03 GMT-0500 2024". English names whatever the
// language, as the back office prints them.
class VisitDateText
{
public:
    VisitDateText() = delete;

    // Empty for an invalid date.
    [[nodiscard]] static QString fullText(const QDateTime &dateTime);
};

} // namespace qtx
