/*
 * Computes = and != in one place, as 1 or 0, with a flag that flips the result.
 */
#include "scoring/formula/logicalexpressions/EqualityExpression.h"

#include "scoring/formula/expressions/LiteralExpression.h"

namespace qtx {

EqualityExpression::EqualityExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right,
    QLatin1StringView symbol, bool isNegated)
    : BinaryExpression(std::move(left), std::move(right), symbol)
    , m_isNegated(isNegated)
{ }

double EqualityExpression::evaluate() const
{
    // Either literal is enough to switch to text, so a number on the other side is compared by its
    // printed form.
    if (LiteralExpression::isLiteral(left()) || LiteralExpression::isLiteral(right())) {
        const QString leftText = left().toString();
        const QString rightText = right().toString();
        // Decided before the negation, so != gives 0 here too.
        if (leftText.isEmpty() || rightText.isEmpty())
            return 0;
        // Comparing with the flag flips the answer: texts a and b give false, and false != true
        // yields 1.
        return ((leftText == rightText) != m_isNegated) ? 1 : 0;
    }
    // IEEE comparison: not-a-number is equal to nothing, so != gives 1 for it.
    const Operands operands = evaluateOperands();
    return ((operands.left == operands.right) != m_isNegated) ? 1 : 0;
}

} // namespace qtx
