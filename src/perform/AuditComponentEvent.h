#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>
#include <QString>

namespace qtx {

// A tapped element of the section list, with its key and name. Only the
// section rows raise it, so `isQuestion` stays false; the two other flags
// are never set either.
class AuditComponentEvent : public Event
{
public:
    static constexpr QLatin1StringView COMPONENT_SELECTED{"AuditComponentSelected"};

    explicit AuditComponentEvent(QString type = QString(COMPONENT_SELECTED), bool bubbles = true)
        : Event(std::move(type), bubbles)
    { }

    QString componentId;
    QString componentName;
    bool isQuestion = false;
    bool isTriggerQuestion = false;
    bool useTablePresentation = false;
};

} // namespace qtx
