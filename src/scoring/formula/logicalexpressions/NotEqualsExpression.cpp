/*
 * Sets up the shared equality node for "!=", with the result negated.
 */
#include "scoring/formula/logicalexpressions/NotEqualsExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

NotEqualsExpression::NotEqualsExpression(
    std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right)
    : EqualityExpression(std::move(left), std::move(right), "!="_L1, true)
{ }

} // namespace qtx
