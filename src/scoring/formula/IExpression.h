#pragma once

#include <QString>

namespace qtx {

// A node of the formula expression tree. evaluate() has no side effects and throws
// ExpressionError for operands it cannot take; toString() is the node's postfix text form.
class IExpression
{
public:
    virtual ~IExpression() = default;

    [[nodiscard]] virtual double evaluate() const = 0;
    [[nodiscard]] virtual QString toString() const = 0;

    // Appends the text form to text. Trees print through this, so printing a deep tree neither
    // copies each subtree's text at every level nor keeps a string per level on the stack.
    virtual void appendText(QString &text) const { text += toString(); }
};

} // namespace qtx
