#pragma once

#include "scoring/formula/IExpression.h"

#include <memory>

namespace qtx {

// Base of the two-operand nodes: holds both operands and prints "left right symbol ".
class BinaryExpression : public IExpression
{
public:
    [[nodiscard]] QString toString() const final;
    void appendText(QString &text) const override;

    [[nodiscard]] const IExpression &left() const { return *m_left; }
    [[nodiscard]] const IExpression &right() const { return *m_right; }

protected:
    BinaryExpression(
        std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right, QLatin1StringView symbol);

    // Throws the node's failure text when either operand is a literal.
    void rejectLiteralOperands(QLatin1StringView message) const;

    struct Operands {
        double left;
        double right;
    };
    // Both values, the left one first: in one expression the compiler would
    // choose the order, and with it which operand's error is reported.
    [[nodiscard]] Operands evaluateOperands() const
    {
        const double leftValue = m_left->evaluate();
        const double rightValue = m_right->evaluate();
        return {leftValue, rightValue};
    }

private:
    std::unique_ptr<IExpression> m_left;
    std::unique_ptr<IExpression> m_right;
    QLatin1StringView m_symbol;
};

} // namespace qtx
