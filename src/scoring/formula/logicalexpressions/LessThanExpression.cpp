/*
 * Compares two values and yields 1 or 0, with literal operands refused at construction.
 */
#include "scoring/formula/logicalexpressions/LessThanExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

LessThanExpression::LessThanExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right)
    : BinaryExpression(std::move(left), std::move(right), "<"_L1)
{
    // Done once here, which is why evaluate does not repeat the check.
    rejectLiteralOperands("Error: Literal string found in less-than expression"_L1);
}

double LessThanExpression::evaluate() const
{
    const Operands operands = evaluateOperands();
    // Equal values give 0, as does not-a-number.
    return operands.left < operands.right ? 1 : 0;
}

} // namespace qtx
