#pragma once

#include <QString>

namespace qtx {

// Progress, completion and failure of one scoring or grading run. Neither
// bubbles nor can be cancelled; a run ends with exactly one completion or one
// error, and nothing follows it.
class ScoringEvent
{
public:
    static constexpr QLatin1StringView SCORING_COMPLETE{"AuditScoringComplete"};
    static constexpr QLatin1StringView SCORING_ERROR{"AuditScoringError"};
    static constexpr QLatin1StringView SCORING_PROGRESS{"AuditScoringProgress"};

    ScoringEvent() = default;
    explicit ScoringEvent(QString type)
        : m_type(std::move(type))
    { }

    static ScoringEvent complete();
    static ScoringEvent error(const QString &message);
    static ScoringEvent progress(int level, int max);

    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] const QString &errorMessage() const { return m_errorMessage; }
    [[nodiscard]] int progressLevel() const { return m_progressLevel; }
    [[nodiscard]] int progressMax() const { return m_progressMax; }

private:
    QString m_type;
    QString m_errorMessage;
    int m_progressLevel = 0;
    int m_progressMax = 0;
};

} // namespace qtx
