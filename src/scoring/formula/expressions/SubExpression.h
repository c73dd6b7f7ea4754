/*
 * Declares the difference node, which leaves operand ownership and text output to its base class.
 */
#pragma once

#include "scoring/formula/expressions/BinaryExpression.h"

namespace qtx {

class SubExpression : public BinaryExpression
{
public:
    SubExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right);

    [[nodiscard]] double evaluate() const override;
};

} // namespace qtx
