#pragma once

#include "scoring/formula/IExpression.h"

#include <memory>

namespace qtx {

// Base of the sign nodes: holds the operand and prints "operand symbol ".
class UnaryExpression : public IExpression
{
public:
    [[nodiscard]] QString toString() const final;
    void appendText(QString &text) const override;

    [[nodiscard]] const IExpression &operand() const { return *m_operand; }

protected:
    UnaryExpression(std::unique_ptr<IExpression> operand, QLatin1StringView symbol);

    // The operand's value, after refusing a literal operand with the node's failure text.
    [[nodiscard]] double evaluateOperand(QLatin1StringView literalMessage) const;

private:
    std::unique_ptr<IExpression> m_operand;
    QLatin1StringView m_symbol;
};

} // namespace qtx
