#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>
#include <QString>

namespace qtx {

// The end of a manager's run: whether any transaction of the run failed and
// the collected error texts, one per line (empty when nothing failed). The
// manager dispatches it on itself through EventTarget; it does not bubble.
class DatabaseTransactionManagerEvent : public Event
{
public:
    static constexpr QLatin1StringView PROCESSING_COMPLETE{"processingDone"};

    DatabaseTransactionManagerEvent(bool errorEncountered, QString errorMessage)
        : Event(QString(PROCESSING_COMPLETE))
        , m_errorEncountered(errorEncountered)
        , m_errorMessage(std::move(errorMessage))
    { }

    [[nodiscard]] bool errorEncountered() const { return m_errorEncountered; }
    [[nodiscard]] const QString &errorMessage() const { return m_errorMessage; }

private:
    bool m_errorEncountered = false;
    QString m_errorMessage;
};

} // namespace qtx
