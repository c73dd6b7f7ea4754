#pragma once

#include "answers/AnswerControlVO.h"
#include "platform/events/Event.h"

namespace qtx {

// A pick on the tiles or in the drop-down; bubbles to the host, which copies
// the option into its question row.
class AnswerControlEvent : public Event
{
public:
    static constexpr QLatin1StringView ANSWER_CHANGE{"answerChange"};

    explicit AnswerControlEvent(AnswerControlVO data, const QString &type = QString(ANSWER_CHANGE),
        bool bubbles = true, bool cancelable = false)
        : Event(type, bubbles, cancelable)
        , m_data(std::move(data))
    { }

    [[nodiscard]] const AnswerControlVO &data() const { return m_data; }

private:
    AnswerControlVO m_data;
};

} // namespace qtx
