/*
 * Sets up the shared equality node for "=", with the result not negated.
 */
#include "scoring/formula/logicalexpressions/EqualsExpression.h"

using namespace Qt::StringLiterals;

namespace qtx {

EqualsExpression::EqualsExpression(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right)
    : EqualityExpression(std::move(left), std::move(right), "="_L1, false)
{ }

} // namespace qtx
