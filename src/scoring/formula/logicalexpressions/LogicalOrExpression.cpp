/*
 * Yields 1 when at least one operand evaluates to exactly 1, otherwise 0.
 */
#include "scoring/formula/logicalexpressions/LogicalOrExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

LogicalOrExpression::LogicalOrExpression(
    std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right)
    : BinaryExpression(std::move(left), std::move(right), "OR"_L1)
{ }

double LogicalOrExpression::evaluate() const
{
    // With 2 on the left the right side decides; with 1 its errors are never raised.
    return (left().evaluate() == 1 || right().evaluate() == 1) ? 1 : 0;
}

} // namespace qtx
