/*
 * Factories for the events of a run; each fills just the private fields its type uses, leaving the
 * others at their empty or zero defaults.
 */
#include "scoring/ScoringEvent.h"

using namespace Qt::StringLiterals;

namespace qtx {

ScoringEvent ScoringEvent::complete()
{
    return ScoringEvent(SCORING_COMPLETE);
}

ScoringEvent ScoringEvent::error(const QString &message)
{
    ScoringEvent event(SCORING_ERROR);
    event.m_errorMessage = message;
    return event;
}

ScoringEvent ScoringEvent::progress(int level, int max)
{
    ScoringEvent event(SCORING_PROGRESS);
    event.m_progressLevel = level;
    event.m_progressMax = max;
    return event;
}

} // namespace qtx
