#pragma once

#include "platform/core/MessageError.h"

namespace qtx {

// Every failure of the formula language: lexing, parsing and evaluation.
class ExpressionError : public MessageError
{
public:
    explicit ExpressionError(const QString &message, int id = 0);

    [[nodiscard]] int id() const { return m_id; }

private:
    int m_id = 0;
};

} // namespace qtx
