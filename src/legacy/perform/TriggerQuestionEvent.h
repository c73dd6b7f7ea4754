#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>
#include <QString>

namespace qtx {

// Sent by the first-generation question row once the trigger questions of a
// pick are written, so a host can show the question's children as the
// database now holds them.
class TriggerQuestionEvent : public Event
{
public:
    static constexpr QLatin1StringView ANSWER_CHANGE{"TriggerQuestionAnswerChange"};

    explicit TriggerQuestionEvent(const QString &type, bool bubbles = false, bool cancelable = false)
        : Event(type, bubbles, cancelable)
    { }

    qint32 parentIndex = -1;
    QString parentSeq;
    QString auditNumber;
    QString questionTemplateSeq;
    double nestLevel = 0;
    QString grandparentSeq;
};

} // namespace qtx
