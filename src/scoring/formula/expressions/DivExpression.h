#pragma once

#include "scoring/formula/expressions/BinaryExpression.h"

namespace qtx {

class DivExpression : public BinaryExpression
{
public:
    DivExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right);

    [[nodiscard]] double evaluate() const override;
    // "DIV 0" when the divisor's text form reads as the number 0.
    void appendText(QString &text) const override;
};

} // namespace qtx
