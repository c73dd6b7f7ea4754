#pragma once

#include "scoring/formula/IExpression.h"
#include "scoring/formula/SymbolTable.h"

#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace qtx {

class LiteralExpression;

// A parsed formula: the root of its tree, the parser's symbol table and, optionally, a literal
// that is the whole result.
class CompiledExpression
{
public:
    CompiledExpression(std::unique_ptr<IExpression> root, SymbolTable symbols,
        std::unique_ptr<LiteralExpression> literal = {});
    CompiledExpression(CompiledExpression &&) noexcept;
    CompiledExpression &operator=(CompiledExpression &&) noexcept;
    ~CompiledExpression();

    // The formula's value: a double (QMetaType::Double), or, when the value is not a number,
    // a QString: the literal's text, or the tree's text form (e.g. "DIV 0" for 0 / 0).
    // Throws ExpressionError for a literal operand of arithmetic or of a sign.
    [[nodiscard]] QVariant execute(const QVariantMap &bindings = {});

    [[nodiscard]] QString toString() const;
    [[nodiscard]] const IExpression *root() const { return m_root.get(); }
    // Whether a text result is one the formula means (a literal, or a block that chose one)
    // rather than the tree text of arithmetic that gave not-a-number.
    [[nodiscard]] bool isTextByDesign() const;
    [[nodiscard]] const SymbolTable &symbols() const { return m_symbols; }

    // The text of a result of execute(): a text as it is, a number as NumberText::toText.
    [[nodiscard]] static QString resultText(const QVariant &result);

private:
    std::unique_ptr<IExpression> m_root;
    SymbolTable m_symbols;
    std::unique_ptr<LiteralExpression> m_literal;
};

} // namespace qtx
