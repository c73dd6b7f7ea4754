/*
 * Evaluates a quotient and prints it in postfix form, with a special text for a zero divisor.
 */
#include "scoring/formula/expressions/DivExpression.h"

#include "platform/core/NumberText.h"

using namespace Qt::StringLiterals;

namespace qtx {

DivExpression::DivExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right)
    : BinaryExpression(std::move(left), std::move(right), "/"_L1)
{ }

double DivExpression::evaluate() const
{
    rejectLiteralOperands("Error: Literal string found in division expression"_L1);
    const Operands operands = evaluateOperands();
    // A zero divisor does not throw: 1 / 0 gives infinity and 0 / 0 gives not-a-number.
    return operands.left / operands.right;
}

void DivExpression::appendText(QString &text) const
{
    // Built once, then used for both the zero test and the output; the divisor is not evaluated
    // here.
    const QString divisorText = right().toString();
    const auto divisor = NumberText::toNumber(divisorText);
    if (divisor && *divisor == 0) {
        // Stands for the whole quotient, so the left operand is not printed.
        text += u"DIV 0"_s;
        return;
    }
    left().appendText(text);
    text += u' ';
    text += divisorText;
    text += u" / "_s;
}

} // namespace qtx
