/*
 * Declares the sum node, which leaves operand ownership and text output to its base class.
 */
#pragma once

#include "scoring/formula/expressions/BinaryExpression.h"

namespace qtx {

class AddExpression : public BinaryExpression
{
public:
    AddExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right);

    [[nodiscard]] double evaluate() const override;
};

} // namespace qtx
