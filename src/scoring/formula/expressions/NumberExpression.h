/*
 * Declares the numeric leaf of a formula, whose value is set at construction and returned as it
 * is.
 */
#pragma once

#include "scoring/formula/IExpression.h"

namespace qtx {

class NumberExpression : public IExpression
{
public:
    explicit NumberExpression(double value);

    [[nodiscard]] double evaluate() const override { return m_value; }
    [[nodiscard]] QString toString() const override;

private:
    double m_value;
};

} // namespace qtx
