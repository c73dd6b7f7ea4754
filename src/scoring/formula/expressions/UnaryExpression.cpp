/*
 * Gives the sign nodes their common parts: ownership of the operand, postfix text output and
 * evaluation that refuses a literal.
 */
#include "scoring/formula/expressions/UnaryExpression.h"

#include "scoring/formula/ExpressionError.h"
#include "scoring/formula/expressions/LiteralExpression.h"

namespace qtx {

UnaryExpression::UnaryExpression(std::unique_ptr<IExpression> operand, QLatin1StringView symbol)
    : m_operand(std::move(operand))
    , m_symbol(symbol)
{ }

QString UnaryExpression::toString() const
{
    QString text;
    appendText(text);
    return text;
}

// An operand text a under "-" gives "a - ", where a two-operand node would print two texts before
// the symbol.
void UnaryExpression::appendText(QString &text) const
{
    m_operand->appendText(text);
    text += u' ';
    text += m_symbol;
    text += u' ';
}

// The check precedes evaluation, because a literal's not-a-number value would not raise an error.
double UnaryExpression::evaluateOperand(QLatin1StringView literalMessage) const
{
    if (LiteralExpression::isLiteral(*m_operand))
        throw ExpressionError(literalMessage);
    return m_operand->evaluate();
}

} // namespace qtx
