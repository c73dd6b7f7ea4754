#pragma once

#include <QString>

#include <stdexcept>

namespace qtx {

// A question save refused by its validation; the message is the user text,
// already resolved.
class QuestionSaveError : public std::runtime_error
{
public:
    explicit QuestionSaveError(const QString &message = {}, int id = 0)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_id(id)
    { }

    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] int id() const { return m_id; }

private:
    QString m_message;
    int m_id = 0;
};

} // namespace qtx
