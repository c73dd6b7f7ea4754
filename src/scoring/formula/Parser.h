#pragma once

#include "scoring/formula/CompiledExpression.h"
#include "scoring/formula/Token.h"

#include <QString>
#include <QVariant>

namespace qtx {

class Scanner;

// Recursive-descent parser of the formula language over a Scanner. Loosest first: AND/OR,
// the six comparisons, + -, * /, then signed factors; every two-operand level is left
// associative. Failures are ExpressionErrors thrown out of parse().
class Parser
{
public:
    // Deepest nesting of parentheses and conditional blocks a formula may use.
    static constexpr int MaxNestingDepth = 100;
    // Deepest expression tree a formula may build (long operator chains and sign runs).
    static constexpr int MaxTreeDepth = 2000;

    explicit Parser(Scanner &scanner);
    ~Parser();

    [[nodiscard]] CompiledExpression parse();

    // Scans, parses and executes a formula text with no bindings: a double or a QString.
    [[nodiscard]] static QVariant evaluateFormula(const QString &formula);

private:
    struct Operand;

    // failedArithmetic, when given, tells whether a text result is only the tree text of
    // arithmetic that gave not-a-number.
    [[nodiscard]] static QVariant evaluateFormula(const QString &formula, int depth, bool *failedArithmetic);

    void advance();
    [[nodiscard]] Operand parseLevel(int level);
    [[nodiscard]] Operand parseFactor();

    friend class Scanner;

    Scanner &m_scanner;
    SymbolTable m_symbols;
    Token m_token;
};

} // namespace qtx
