#include "controls/SearchOperator.h"

#include <QTimeZone>

namespace qtx {

using namespace Qt::StringLiterals;

QLatin1StringView SearchOperator::comparison(const QString &name)
{
    if (name == "lessThan"_L1)
        return "<"_L1;
    if (name == "lessThanEquals"_L1)
        return "<="_L1;
    if (name == "greaterThan"_L1)
        return ">"_L1;
    if (name == "greaterThanEquals"_L1)
        return ">="_L1;
    if (name == "notEqual"_L1)
        return "<>"_L1;
    return "="_L1;
}

QDateTime SearchOperator::dayBound(QDate day, QLatin1StringView comparison)
{
    if (!day.isValid())
        return {};
    const bool endOfDay = comparison == "<="_L1 || comparison == ">"_L1;
    return QDateTime(day, endOfDay ? QTime(23, 59, 59, 999) : QTime(0, 0), QTimeZone::utc());
}

} // namespace qtx
