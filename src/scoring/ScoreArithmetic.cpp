#include "scoring/ScoreArithmetic.h"

#include "scoring/formula/CompiledExpression.h"
#include "scoring/formula/Parser.h"
#include "scoring/formula/Scanner.h"
#include "scoring/formula/expressions/LiteralExpression.h"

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
    result.textByDesign = expression.root() && LiteralExpression::isLiteral(*expression.root());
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
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace qtx
