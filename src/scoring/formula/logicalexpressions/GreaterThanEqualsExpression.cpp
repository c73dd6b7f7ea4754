/*
 * Compares two values and yields 1 or 0, with literal operands refused at construction.
 */
#include "scoring/formula/logicalexpressions/GreaterThanEqualsExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

GreaterThanEqualsExpression::GreaterThanEqualsExpression(
    std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right)
    : BinaryExpression(std::move(left), std::move(right), ">="_L1)
{
    // The base already owns both operands here, so a throw releases them.
    rejectLiteralOperands("Error: Literal string found in greater-than-equals expression"_L1);
}

double GreaterThanEqualsExpression::evaluate() const
{
    const Operands operands = evaluateOperands();
    // Not-a-number on either side gives 0.
    return operands.left >= operands.right ? 1 : 0;
}

} // namespace qtx
