#pragma once

#include "scoring/formula/expressions/BinaryExpression.h"

namespace qtx {

// Only a value of exactly 1 counts as true; the right operand is evaluated only when it decides.
class LogicalOrExpression : public BinaryExpression
{
public:
    LogicalOrExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right);

    [[nodiscard]] double evaluate() const override;
};

} // namespace qtx
