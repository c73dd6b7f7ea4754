#pragma once

#include "platform/events/Event.h"
#include "platform/events/WindowsErrorMacro.h"

#include <QLatin1StringView>
#include <QString>

namespace qtx {

// The outcome of unpacking the runtime archive. It does not bubble.
class ReportAttainmentEvent : public Event
{
public:
    // Declared for listeners; the unpacking reports its progress on its own signals.
    static constexpr QLatin1StringView PROGRESS{"ReportAttainmentProgress"};
    static constexpr QLatin1StringView COMPLETE{"ReportAttainmentComplete"};
    static constexpr QLatin1StringView ERROR{"ReportAttainmentError"};
    static constexpr QLatin1StringView COMPLETE_MESSAGE{"Processing Complete"};

    ReportAttainmentEvent(const QString &type, QString message)
        : Event(type)
        , message(std::move(message))
    { }

    QString message;
};

} // namespace qtx
