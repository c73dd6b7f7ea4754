/*
 * Turns stored values into report text and tells given scores from missing ones, deciding by the
 * value's type whether it is handled as a number or as text.
 */
#include "reports/ReportText.h"

#include <cmath>

namespace qtx::ReportText {

namespace {

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

QString plainDecimal(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (!isNumber(value))
        return value.toString();
    // Fifteen digits hold any stored score exactly without showing the
    // binary noise of a real such as 86.45.
    return QString::number(value.toDouble(), 'g', 15);
}

QString roundedWhole(const QVariant &value)
{
    bool ok = false;
    // Going through text lets a numeric string round too; a null becomes an empty string, which
    // fails to parse.
    const double number = value.toString().toDouble(&ok);
    if (!ok)
        return QStringLiteral("0");
    // 2.5 becomes 3 and -2.5 becomes -2.
    return QString::number(static_cast<qint64>(std::floor(number + 0.5)));
}

bool isScored(const QVariant &value)
{
    if (value.isNull())
        return false;
    if (isNumber(value))
        return value.toDouble() != 0;
    // The text "0" counts as scored, unlike the number 0.
    return !value.toString().isEmpty();
}

} // namespace qtx::ReportText
