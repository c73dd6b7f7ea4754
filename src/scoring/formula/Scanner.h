#pragma once

#include "scoring/formula/Token.h"

#include <QList>
#include <QString>

#include <optional>

namespace qtx {

// The lexer of the formula language. Conditional blocks (if ... then ... else if ... else ...
// end if) never reach the parser: the scanner evaluates them while scanning and hands back one
// NUM or LITERAL token in place of the whole block. Every failure is an ExpressionError thrown
// out of nextToken().
class Scanner
{
public:
    explicit Scanner(const QString &text);

    [[nodiscard]] Token nextToken();
    void pushBack(const Token &token);

    // The text in lower case (ASCII letters only, so every position matches the text as written).
    [[nodiscard]] const QString &source() const { return m_source; }

private:
    friend class Parser;

    Scanner(const QString &text, int depth);

    [[nodiscard]] bool startsWith(qsizetype at, QLatin1StringView keyword) const;
    [[nodiscard]] qsizetype matchEndIf(qsizetype ifAt) const;
    [[nodiscard]] QString copyPart(qsizetype &at, bool untilThen) const;
    [[nodiscard]] QVariant evaluatePart(const QString &part, bool *failedArithmetic = nullptr) const;
    [[nodiscard]] Token partToken(const QString &part) const;
    [[nodiscard]] std::optional<bool> truthOf(const QString &condition) const;
    [[nodiscard]] Token takeChosenPart(qsizetype partStart);
    [[nodiscard]] bool resolveBlock(Token &token);
    [[nodiscard]] Token scanNumber(qsizetype start);

    QString m_text;
    QString m_source;
    qsizetype m_position = 0;
    QList<Token> m_pool;
    // Conditional blocks and parentheses open around this scanner's text; the parser reading
    // from it counts its own parentheses here too, so a block's nested scanner starts deeper.
    int m_depth = 0;
};

} // namespace qtx
