#include "scoring/ScoreArithmetic.h"

#include "platform/core/NumberText.h"
#include "scoring/formula/CompiledExpression.h"
#include "scoring/formula/Parser.h"
#include "scoring/formula/Scanner.h"

#include <cmath>

namespace qtx {

QString ScoreArithmetic::Result::text() const
{
    return CompiledExpression::resultText(value);
}

ScoreArithmetic::Result ScoreArithmetic::evaluate(const QString &formula)
{
    Scanner scanner(formula);
    Parser parser(scanner);
    CompiledExpression expression = parser.parse();
    Result result;
    result.value = expression.execute();
    result.textByDesign = expression.isTextByDesign();
    return result;
}

double ScoreArithmetic::roundToCents(double value)
{
    return std::floor(value * 100.0 + 0.5) / 100.0;
}

double ScoreArithmetic::roundToInteger(double value)
{
    return std::floor(value + 0.5);
}

QString ScoreArithmetic::numberText(double value)
{
    return CompiledExpression::resultText(QVariant(value));
}

std::optional<double> ScoreArithmetic::readNumber(const QString &text)
{
    // The language's own reading, the one block conditions and zero divisors use, so a text
    // counts as a number here exactly when it does inside a formula.
    const std::optional<double> value = NumberText::toNumber(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

} // namespace qtx
