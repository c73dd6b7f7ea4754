/*
 * Evaluates a sum, after the base class has refused literal operands and computed both values.
 */
#include "scoring/formula/expressions/AddExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

AddExpression::AddExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right)
    : BinaryExpression(std::move(left), std::move(right), "+"_L1)
{ }

double AddExpression::evaluate() const
{
    // Comes first, since a literal evaluates to not-a-number and would otherwise spoil the sum
    // without an error.
    rejectLiteralOperands("Error: Literal string found in addition expression"_L1);
    const Operands operands = evaluateOperands();
    return operands.left + operands.right;
}

} // namespace qtx
