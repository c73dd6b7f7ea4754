#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace qtx {

// Actual times that cannot be written: a start later than the end.
class ActualTimesError : public std::exception
{
public:
    explicit ActualTimesError(const QString &message)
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
