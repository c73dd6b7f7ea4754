/*
 * Declares the negation node, which leaves operand ownership and text output to its base class.
 */
#pragma once

#include "scoring/formula/expressions/UnaryExpression.h"

namespace qtx {

class UnaryMinusExpression : public UnaryExpression
{
public:
    explicit UnaryMinusExpression(std::unique_ptr<IExpression> operand);

    [[nodiscard]] double evaluate() const override;
};

} // namespace qtx
