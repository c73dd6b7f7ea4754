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

    // Whether the node itself is a quoted text; several nodes ask this of their operands on
    // every evaluation, so it is a plain virtual call rather than a type test.
    [[nodiscard]] virtual bool isLiteral() const { return false; }
};

} // namespace qtx
