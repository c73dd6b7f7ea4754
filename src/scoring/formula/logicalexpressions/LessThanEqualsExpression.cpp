/*
 * Compares two values and yields 1 or 0, with literal operands refused at construction.
 */
#include "scoring/formula/logicalexpressions/LessThanEqualsExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

LessThanEqualsExpression::LessThanEqualsExpression(
    std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right)
    : BinaryExpression(std::move(left), std::move(right), "<="_L1)
{
    // A throw here means the node never exists, so evaluate needs no literal check.
    rejectLiteralOperands("Error: Literal string found in less-than-equals expression"_L1);
}

double LessThanEqualsExpression::evaluate() const
{
    const Operands operands = evaluateOperands();
    // Not-a-number on either side gives 0.
    return operands.left <= operands.right ? 1 : 0;
}

} // namespace qtx
