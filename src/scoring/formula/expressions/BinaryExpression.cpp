/*
 * Gives the two-operand nodes their common parts: ownership of both operands, text output in
 * postfix order and the refusal of literals.
 */
#include "scoring/formula/expressions/BinaryExpression.h"

#include "scoring/formula/ExpressionError.h"
#include "scoring/formula/expressions/LiteralExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

BinaryExpression::BinaryExpression(
    std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right, QLatin1StringView symbol)
    : m_left(std::move(left))
    , m_right(std::move(right))
    , m_symbol(symbol)
{ }

// Final, so a node changes its text by overriding appendText, which this call reaches virtually.
QString BinaryExpression::toString() const
{
    QString text;
    appendText(text);
    return text;
}

// Operand texts a and b under "+" give "a b + "; the trailing space stays when the node is nested.
void BinaryExpression::appendText(QString &text) const
{
    m_left->appendText(text);
    text += u' ';
    m_right->appendText(text);
    text += u' ';
    text += m_symbol;
    text += u' ';
}

// Looks at the direct operands only, and both must be non-null.
void BinaryExpression::rejectLiteralOperands(QLatin1StringView message) const
{
    if (LiteralExpression::isLiteral(*m_left) || LiteralExpression::isLiteral(*m_right))
        throw ExpressionError(message);
}

} // namespace qtx
