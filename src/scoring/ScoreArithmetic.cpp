#include "scoring/ScoreArithmetic.h"

#include "platform/core/NumberText.h"
#include "scoring/formula/CompiledExpression.h"
#include "scoring/formula/Parser.h"
#include "scoring/formula/Scanner.h"

#include <QHash>

#include <cmath>

namespace qtx {

namespace {

// A run substitutes the same values into the same formulas over and over
// (every unanswered question of a section, every section of one shape), and a
// formula without bindings always gives the same result: results are kept by
// the final text. Each thread keeps its own, so runs never wait on each other.
// Failures are not kept: they are rare, and evaluating again gives the same
// error with its text.
constexpr qsizetype RESULT_CACHE_LIMIT = 4096;

QHash<QString, ScoreArithmetic::Result> &resultCache()
{
    thread_local QHash<QString, ScoreArithmetic::Result> cache;
    return cache;
}

} // namespace

QString ScoreArithmetic::Result::text() const
{
    return CompiledExpression::resultText(value);
}

ScoreArithmetic::Result ScoreArithmetic::evaluate(const QString &formula)
{
    QHash<QString, Result> &cache = resultCache();
    if (const auto it = cache.constFind(formula); it != cache.cend())
        return *it;
    Result result = evaluateUncached(formula);
    // Dropping everything at the limit keeps the cost of a full cache to one
    // pass of fresh evaluations; a run's texts fill it again at once.
    if (cache.size() >= RESULT_CACHE_LIMIT)
        cache.clear();
    cache.insert(formula, result);
    return result;
}

ScoreArithmetic::Result ScoreArithmetic::evaluateUncached(const QString &formula)
{
    Scanner scanner(formula);
    Parser parser(scanner);
    CompiledExpression expression = parser.parse();
    Result result;
    result.value = expression.execute();
    result.textByDesign = expression.isTextByDesign();
    return result;
}

namespace {

// The nearest integer, halves toward positive infinity. floor(x + 0.5) would round the sum
// first: 0.49999999999999994 + 0.5 is 1 in doubles, and odd integers above 2^52 gain one.
double roundHalfUp(double value)
{
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    return value - below >= 0.5 ? below + 1 : below;
}

} // namespace

double ScoreArithmetic::roundToCents(double value)
{
    return roundHalfUp(value * 100.0) / 100.0;
}

double ScoreArithmetic::roundToInteger(double value)
{
    return roundHalfUp(value);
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
