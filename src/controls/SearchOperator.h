#pragma once

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>

namespace qtx {

// The comparisons a date criterion can make, by the names its layout gives
// ("equals", "lessThan", "lessThanEquals", "greaterThan",
// "greaterThanEquals", "notEqual"); any other name compares for equality.
class SearchOperator
{
public:
    SearchOperator() = delete;

    [[nodiscard]] static QLatin1StringView comparison(const QString &name);

    // The instant a picked day is compared as. Rows show their dates as UTC
    // days, so the day as picked (whatever the device's zone) starts at
    // midnight UTC; "<=" and ">" take its last millisecond instead, so that
    // "up to" a day includes the whole day and "after" it excludes it.
    [[nodiscard]] static QDateTime dayBound(QDate day, QLatin1StringView comparison);
};

} // namespace qtx
