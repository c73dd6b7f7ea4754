/*
 * Yields 1 when both operands evaluate to exactly 1, otherwise 0.
 */
#include "scoring/formula/logicalexpressions/LogicalAndExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

LogicalAndExpression::LogicalAndExpression(
    std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right)
    : BinaryExpression(std::move(left), std::move(right), "AND"_L1)
{ }

double LogicalAndExpression::evaluate() const
{
    // Values 1 and 2 give 0; a left value other than 1 skips the right operand and its errors.
    return (left().evaluate() == 1 && right().evaluate() == 1) ? 1 : 0;
}

} // namespace qtx
