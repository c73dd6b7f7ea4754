/*
 * Passes its operand's value through unchanged, with literals refused by the base class.
 */
#include "scoring/formula/expressions/UnaryPlusExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

UnaryPlusExpression::UnaryPlusExpression(std::unique_ptr<IExpression> operand)
    : UnaryExpression(std::move(operand), "+"_L1)
{ }

double UnaryPlusExpression::evaluate() const
{
    // The sign still matters for a literal operand, which throws here.
    return evaluateOperand("Error: Literal string found in unary plus expression"_L1);
}

} // namespace qtx
