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
};

} // namespace qtx
