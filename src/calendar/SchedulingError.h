#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace qtx {

// A scheduling rule that a proposed start breaks. The message is the finished
// user text, placeholders filled; callers show it as it is.
class SchedulingError : public std::exception
{
public:
    explicit SchedulingError(QString message = {}, int errorId = 0)
        : m_message(std::move(message))
        , m_errorId(errorId)
        , m_what(m_message.toUtf8())
    { }

    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] int errorId() const { return m_errorId; }
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    int m_errorId = 0;
    QByteArray m_what;
};

} // namespace qtx
