/*
 * Declares the != node, whose evaluation is inherited from EqualityExpression.
 */
#pragma once

#include "scoring/formula/logicalexpressions/EqualityExpression.h"

namespace qtx {

class NotEqualsExpression : public EqualityExpression
{
public:
    NotEqualsExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right);
};

} // namespace qtx
