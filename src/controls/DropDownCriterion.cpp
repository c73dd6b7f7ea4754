/*
 * Turns a chosen record into a search condition. condition needs a table and a field, then asks
 * valueText for the text, which takes the first of two record fields that isTruthy accepts; if one
 * of these is lacking, a default condition comes back.
 */
#include "controls/DropDownCriterion.h"

#include "platform/core/NumberText.h"

#include <cmath>

namespace qtx {

using namespace Qt::StringLiterals;

bool DropDownCriterion::isTruthy(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::QString:
        // The text "0" passes, unlike the number 0.
        return !value.toString().isEmpty();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong() != 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // NaN differs from 0, so it needs its own test.
        return d != 0 && !std::isnan(d);
    }
    default:
        return true;
    }
}

namespace {
QString asText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return NumberText::toText(value.toDouble());
    return value.toString();
}
} // namespace

std::optional<QString> DropDownCriterion::valueText(const QVariant &record)
{
    const QVariantMap fields = record.toMap();
    // The order matters: a record with value 0 and label "None" is searched by "None".
    for (const QString &name : {u"value"_s, u"label"_s}) {
        const QVariant field = fields.value(name);
        if (isTruthy(field))
            return asText(field);
    }
    return std::nullopt;
}

SearchCondition DropDownCriterion::condition(
    const QString &table, const QString &field, const QVariant &record)
{
    if (table.isEmpty() || field.isEmpty())
        return {};
    const std::optional<QString> value = valueText(record);
    if (!value)
        return {};
    return SearchCondition::equals(table, field, *value);
}

} // namespace qtx
