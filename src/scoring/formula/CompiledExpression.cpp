/*
 * Runs a parsed formula and tells what kind of result it gave. execute() first hands the bindings
 * to the identifiers, then takes the value from the separate literal if there is one, else from
 * the tree. isTextByDesign() looks only at the structure, never at a result, so callers pair it
 * with the result's type.
 */
#include "scoring/formula/CompiledExpression.h"

#include "platform/core/NumberText.h"
#include "scoring/formula/expressions/LiteralExpression.h"

#include <cmath>

namespace qtx {

CompiledExpression::CompiledExpression(
    std::unique_ptr<IExpression> root, SymbolTable symbols, std::unique_ptr<LiteralExpression> literal)
    : m_root(std::move(root))
    , m_symbols(std::move(symbols))
    , m_literal(std::move(literal))
{ }

CompiledExpression::CompiledExpression(CompiledExpression &&) noexcept = default;
CompiledExpression &CompiledExpression::operator=(CompiledExpression &&) noexcept = default;
CompiledExpression::~CompiledExpression() = default;

QVariant CompiledExpression::execute(const QVariantMap &bindings)
{
    for (auto it = bindings.cbegin(); it != bindings.cend(); ++it) {
        // Names missing from the table are skipped silently; a value set here stays in its Ident
        // for later calls.
        if (const auto ident = m_symbols.find(it.key()))
            ident->setValue(it.value());
    }
    if (m_literal)
        return m_literal->execute();
    const double value = m_root->evaluate();
    if (std::isnan(value))
        return m_root->toString();
    return value;
}

bool CompiledExpression::isTextByDesign() const
{
    if (m_literal)
        return true;
    if (!m_root || !m_root->isLiteral())
        return false;
    // The cast has no type test behind it, so isLiteral() must be true only for LiteralExpression
    // nodes.
    return !static_cast<const LiteralExpression &>(*m_root).isFailedArithmetic();
}

QString CompiledExpression::toString() const
{
    return m_root->toString();
}

QString CompiledExpression::resultText(const QVariant &result)
{
    if (result.typeId() == QMetaType::Double)
        return NumberText::toText(result.toDouble());
    return result.toString();
}

} // namespace qtx
