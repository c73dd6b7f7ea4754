/*
 * Keeps the message twice: UTF-8 for what(), QString for message().
 */
#include "database/DatabaseError.h"

namespace qtx {

DatabaseError::DatabaseError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{ }

} // namespace qtx
