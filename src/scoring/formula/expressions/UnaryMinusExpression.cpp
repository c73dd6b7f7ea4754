/*
 * Negates its operand's value, with literals refused by the base class.
 */
#include "scoring/formula/expressions/UnaryMinusExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

UnaryMinusExpression::UnaryMinusExpression(std::unique_ptr<IExpression> operand)
    : UnaryExpression(std::move(operand), "-"_L1)
{ }

double UnaryMinusExpression::evaluate() const
{
    // An operand of 0 gives negative zero, which still compares equal to 0.
    return -evaluateOperand("Error: Literal string found in unary minus expression"_L1);
}

} // namespace qtx
