/*
 * Implements the text leaf of a formula.
 */
#include "scoring/formula/expressions/LiteralExpression.h"

#include <limits>

namespace qtx {

LiteralExpression::LiteralExpression(const QString &text, bool failedArithmetic)
    : m_text(text)
    , m_failedArithmetic(failedArithmetic)
{ }

double LiteralExpression::evaluate() const
{
    // Not-a-number passes through arithmetic without an error, so nodes that refuse text must ask
    // isLiteral first.
    return std::numeric_limits<double>::quiet_NaN();
}

bool LiteralExpression::isLiteral(const IExpression &node)
{
    return node.isLiteral();
}

} // namespace qtx
