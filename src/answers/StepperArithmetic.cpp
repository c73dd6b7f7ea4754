/*
 * Steps the number in a text by one and gives it back as text, both directions through one helper
 * that parses, adds and formats.
 */
#include "answers/StepperArithmetic.h"

#include "platform/core/NumberText.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The text "2.5" with a step of -1 gives "1.5"; the fallback is used when the parse gives no
// number.
QString step(const QString &fieldText, double by, const QString &fallback)
{
    const std::optional<double> value = NumberText::toNumber(fieldText);
    if (!value)
        return fallback;
    return NumberText::toText(*value + by);
}
} // namespace

QString StepperArithmetic::increment(const QString &fieldText)
{
    return step(fieldText, 1, u"0"_s);
}

QString StepperArithmetic::decrement(const QString &fieldText)
{
    return step(fieldText, -1, u"-1"_s);
}

std::optional<double> StepperArithmetic::initialValue(const QString &text)
{
    return NumberText::toNumber(text);
}

} // namespace qtx
