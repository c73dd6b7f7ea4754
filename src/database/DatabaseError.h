#pragma once

#include <QString>

#include <stdexcept>

namespace qtx {

// Raised by the synchronous database calls whose design says the failure
// reaches the caller (unbalanced query parameters, a read with catchErrors
// false). Callers catch it; it never crosses a slot.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message);

    [[nodiscard]] QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace qtx
