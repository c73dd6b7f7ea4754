/*
 * Prints a numeric leaf through NumberText, which DivExpression also uses to read its divisor's
 * text.
 */
#include "scoring/formula/expressions/NumberExpression.h"

#include "platform/core/NumberText.h"

namespace qtx {

NumberExpression::NumberExpression(double value)
    : m_value(value)
{ }

QString NumberExpression::toString() const
{
    return NumberText::toText(m_value);
}

} // namespace qtx
