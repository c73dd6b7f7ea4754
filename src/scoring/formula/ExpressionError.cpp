/*
 * Hands the message to MessageError and keeps the id beside it.
 */
#include "scoring/formula/ExpressionError.h"

namespace qtx {

ExpressionError::ExpressionError(const QString &message, int id)
    : MessageError(message)
    , m_id(id)
{ }

} // namespace qtx
