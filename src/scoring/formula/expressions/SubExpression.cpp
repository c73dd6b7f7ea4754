/*
 * Evaluates a difference, after the base class has refused literal operands and computed both
 * values.
 */
#include "scoring/formula/expressions/SubExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

SubExpression::SubExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right)
    : BinaryExpression(std::move(left), std::move(right), "-"_L1)
{ }

// Operand order counts: 5 and 3 give 2, and a literal on either side throws before any value is
// computed.
double SubExpression::evaluate() const
{
    rejectLiteralOperands("Error: Literal string found in subtraction expression"_L1);
    const Operands operands = evaluateOperands();
    return operands.left - operands.right;
}

} // namespace qtx
