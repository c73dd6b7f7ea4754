/*
 * Declares the plus-sign node, which leaves ownership and text output to its base class.
 */
#pragma once

#include "scoring/formula/expressions/UnaryExpression.h"

namespace qtx {

class UnaryPlusExpression : public UnaryExpression
{
public:
    explicit UnaryPlusExpression(std::unique_ptr<IExpression> operand);

    [[nodiscard]] double evaluate() const override;
};

} // namespace qtx
