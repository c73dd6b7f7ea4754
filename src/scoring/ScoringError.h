#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace qtx {

// A formula the passes cannot substitute: a bracket or brace out of place, or a
// function block that calls no known function.
class ScoringError : public std::exception
{
public:
    explicit ScoringError(const QString &message)
        : m_message(message)
        , m_utf8(message.toUtf8())
    { }

    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace qtx
