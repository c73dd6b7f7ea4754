#pragma once

#include "scoring/formula/IExpression.h"

namespace qtx {

// A quoted text. Its value is not-a-number; its text form is the text itself.
class LiteralExpression : public IExpression
{
public:
    explicit LiteralExpression(const QString &text, bool failedArithmetic = false);

    [[nodiscard]] double evaluate() const override;
    [[nodiscard]] QString toString() const override { return m_text; }
    [[nodiscard]] const QString &execute() const { return m_text; }
    [[nodiscard]] bool isLiteral() const override { return true; }
    // The text came from a block whose chosen part gave not-a-number, not from quotes.
    [[nodiscard]] bool isFailedArithmetic() const { return m_failedArithmetic; }

    // Whether the node itself is a literal (a literal deeper inside it does not count).
    [[nodiscard]] static bool isLiteral(const IExpression &node);

private:
    QString m_text;
    bool m_failedArithmetic = false;
};

} // namespace qtx
