#pragma once

#include "platform/events/Event.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>

namespace qtx {

// The outcome of a save or an unschedule: complete, or an error with the user
// message. Dispatched on the processor (and relayed by its widget), not bubbling.
class ScheduleProcessorEvent : public Event
{
public:
    static constexpr QLatin1StringView VISIT_SCHEDULE_COMPLETE{"VisitScheduleAttemptComplete"};
    static constexpr QLatin1StringView VISIT_SCHEDULE_ERROR{"VisitScheduleAttemptError"};

    explicit ScheduleProcessorEvent(
        QLatin1StringView type, QString message = {}, QDateTime start = {}, QDateTime end = {})
        : Event(QString(type))
        , message(std::move(message))
        , start(std::move(start))
        , end(std::move(end))
    { }

    QString message;
    QDateTime start;
    QDateTime end;
};

} // namespace qtx
