#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>
#include <QString>

#include <array>

namespace qtx {

// Progress, completion and failure of one scoring or grading run. Neither
// bubbles nor can be cancelled; a run ends with exactly one completion or one
// error, and nothing follows it. A master dispatches them on itself through
// EventTarget.
class ScoringEvent : public Event
{
public:
    static constexpr QLatin1StringView SCORING_COMPLETE{"AuditScoringComplete"};
    static constexpr QLatin1StringView SCORING_ERROR{"AuditScoringError"};
    static constexpr QLatin1StringView SCORING_PROGRESS{"AuditScoringProgress"};
    // Every type a run sends, for a listener that follows the whole run.
    static constexpr std::array<QLatin1StringView, 3> TYPES{
        SCORING_PROGRESS, SCORING_COMPLETE, SCORING_ERROR};

    explicit ScoringEvent(const QString &type)
        : Event(type)
    { }

    static ScoringEvent complete();
    static ScoringEvent error(const QString &message);
    static ScoringEvent progress(int level, int max);

    [[nodiscard]] const QString &errorMessage() const { return m_errorMessage; }
    [[nodiscard]] int progressLevel() const { return m_progressLevel; }
    [[nodiscard]] int progressMax() const { return m_progressMax; }

private:
    QString m_errorMessage;
    int m_progressLevel = 0;
    int m_progressMax = 0;
};

} // namespace qtx
