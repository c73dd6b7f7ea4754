/*
 * Declares the product node, which leaves operand ownership and text output to its base class.
 */
#pragma once

#include "scoring/formula/expressions/BinaryExpression.h"

namespace qtx {

class MulExpression : public BinaryExpression
{
public:
    MulExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right);

    [[nodiscard]] double evaluate() const override;
};

} // namespace qtx
