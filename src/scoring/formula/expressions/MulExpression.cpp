/*
 * Evaluates a product, after the base class has refused literal operands and computed both values.
 */
#include "scoring/formula/expressions/MulExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

MulExpression::MulExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right)
    : BinaryExpression(std::move(left), std::move(right), "*"_L1)
{ }

double MulExpression::evaluate() const
{
    // Without this check a literal would make the product not-a-number and the formula would not
    // report an error.
    rejectLiteralOperands("Error: Literal string found in multiplication expression"_L1);
    const Operands operands = evaluateOperands();
    return operands.left * operands.right;
}

} // namespace qtx
