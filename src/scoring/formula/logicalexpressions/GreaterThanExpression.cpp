/*
 * Compares two values and yields 1 or 0, with literal operands refused at construction.
 */
#include "scoring/formula/logicalexpressions/GreaterThanExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

GreaterThanExpression::GreaterThanExpression(
    std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right)
    : BinaryExpression(std::move(left), std::move(right), ">"_L1)
{
    // Runs after the base has taken the operands, because it reads them from there.
    rejectLiteralOperands("Error: Literal string found in greater-than expression"_L1);
}

double GreaterThanExpression::evaluate() const
{
    const Operands operands = evaluateOperands();
    // Equal values give 0, as does not-a-number.
    return operands.left > operands.right ? 1 : 0;
}

} // namespace qtx
