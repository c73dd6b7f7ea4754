#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace qtx {

// Every failure of the formula language: lexing, parsing and evaluation.
class ExpressionError : public std::exception
{
public:
    explicit ExpressionError(const QString &message, int id = 0);

    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] int id() const { return m_id; }
    [[nodiscard]] const char *what() const noexcept override;

private:
    QString m_message;
    QByteArray m_utf8;
    int m_id = 0;
};

} // namespace qtx
