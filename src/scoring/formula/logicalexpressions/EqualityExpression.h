#pragma once

#include "scoring/formula/expressions/BinaryExpression.h"

namespace qtx {

// Base of = and !=. With a literal operand on either side both sides compare by their text
// forms (an empty text on either side makes the comparison 0); otherwise by their values.
class EqualityExpression : public BinaryExpression
{
public:
    [[nodiscard]] double evaluate() const final;

protected:
    EqualityExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right,
        QLatin1StringView symbol, bool isNegated);

private:
    bool m_isNegated;
};

} // namespace qtx
