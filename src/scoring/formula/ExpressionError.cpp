#include "scoring/formula/ExpressionError.h"

namespace qtx {

ExpressionError::ExpressionError(const QString &message, int id)
    : m_message(message)
    , m_utf8(message.toUtf8())
    , m_id(id)
{ }

const char *ExpressionError::what() const noexcept
{
    return m_utf8.constData();
}

} // namespace qtx
