#pragma once

#include "scoring/formula/expressions/BinaryExpression.h"

namespace qtx {

// Refuses a literal operand as soon as it is built, so the formula fails while it is parsed.
class GreaterThanExpression : public BinaryExpression
{
public:
    GreaterThanExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right);

    [[nodiscard]] double evaluate() const override;
};

} // namespace qtx
