/*
 * Builds tokens and prints them for the parser's error messages.
 */
#include "scoring/formula/Token.h"

#include "platform/core/NumberText.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

Token::Token(qint32 type, const QVariant &value)
    : m_type(type)
    , m_value(value)
{ }

Token Token::failedArithmetic(const QString &treeText)
{
    // The type stays LITERAL, so the parser handles it like a quoted text; only the flag, passed
    // on to LiteralExpression, tells them apart.
    Token token(TokenType::LITERAL, treeText);
    token.m_failedArithmetic = true;
    return token;
}

QString Token::toString() const
{
    const QString name = TokenType::typeToString(m_type);
    QString valueText;
    if (m_value.typeId() == QMetaType::Double) {
        const double number = m_value.toDouble();
        // Zero prints like a token without a value.
        if (number == 0 || std::isnan(number))
            return name;
        valueText = NumberText::toText(number);
    } else {
        valueText = m_value.toString();
    }
    // An invalid QVariant also converts to an empty text, so operators print as their bare name.
    if (!m_value.isValid() || valueText.isEmpty())
        return name;
    return u"<"_s + name + u", "_s + valueText + u">"_s;
}

} // namespace qtx
