#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace qtx {

// What an engine's own error type carries: the message for the user or the
// log, and the same text for what() as UTF-8, kept with it so what() stays
// valid for the error's life.
class MessageError : public std::exception
{
public:
    explicit MessageError(const QString &message)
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
