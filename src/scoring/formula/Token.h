#pragma once

#include "scoring/formula/TokenType.h"

#include <QString>
#include <QVariant>

namespace qtx {

// One token of the formula lexer: a kind and a value (a double for NUM, the text for LITERAL,
// the one-character text for NULL_, nothing otherwise).
class Token
{
public:
    Token() = default;
    explicit Token(qint32 type, const QVariant &value = {});
    // A LITERAL standing for a conditional block whose chosen part was arithmetic that gave
    // not-a-number: its text is the tree text, not a text the formula means.
    [[nodiscard]] static Token failedArithmetic(const QString &treeText);

    [[nodiscard]] qint32 type() const { return m_type; }
    [[nodiscard]] const QVariant &value() const { return m_value; }
    [[nodiscard]] bool isFailedArithmetic() const { return m_failedArithmetic; }

    // "NUM" when the value is nothing, zero, not-a-number or empty; "<NUM, 2>" otherwise.
    [[nodiscard]] QString toString() const;

private:
    qint32 m_type = TokenType::EOF_;
    QVariant m_value;
    bool m_failedArithmetic = false;
};

} // namespace qtx
