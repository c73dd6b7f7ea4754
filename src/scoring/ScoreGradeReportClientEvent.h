#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>
#include <QString>

#include <limits>

namespace qtx {

// Progress and outcome of one operation of the score, grade and report
// client, dispatched on the client; the desktop signature-pad client sends
// the same type when its program reports completion. An operation ends with
// exactly one COMPLETE or FAILED, and nothing follows it.
class ScoreGradeReportClientEvent : public Event
{
public:
    static constexpr QLatin1StringView COMPLETE{"ScoreGradeReportClientComplete"};
    static constexpr QLatin1StringView PROGRESS{"ScoreGradeReportClientProgress"};
    static constexpr QLatin1StringView FAILED{"ScoreGradeReportClientFailure"};

    // Scoring finished, grading starts.
    static constexpr int CODE_SCORE = 1;
    // Grading finished, the report is produced.
    static constexpr int CODE_GRADE = 2;
    // The external program reported completion; COMPLETE follows at once.
    static constexpr int CODE_REPORT = 3;
    // One scoring pass done: level is its index from 0, max the number of passes.
    static constexpr int CODE_SCORE_PROGRESS = 4;
    // One grading pass done, likewise.
    static constexpr int CODE_GRADE_PROGRESS = 5;

    explicit ScoreGradeReportClientEvent(const QString &type, bool bubbles = false, bool cancelable = false)
        : Event(type, bubbles, cancelable)
    { }

    [[nodiscard]] static ScoreGradeReportClientEvent progress(int code,
        double level = std::numeric_limits<double>::quiet_NaN(),
        double max = std::numeric_limits<double>::quiet_NaN())
    {
        ScoreGradeReportClientEvent event{QString(PROGRESS)};
        event.progressCode = code;
        event.progressLevel = level;
        event.progressMax = max;
        return event;
    }
    [[nodiscard]] static ScoreGradeReportClientEvent complete(
        const QString &message = {}, const QString &reportPath = {})
    {
        ScoreGradeReportClientEvent event{QString(COMPLETE)};
        event.message = message;
        event.reportPath = reportPath;
        return event;
    }
    [[nodiscard]] static ScoreGradeReportClientEvent failure(const QString &message)
    {
        ScoreGradeReportClientEvent event{QString(FAILED)};
        event.message = message;
        return event;
    }

    // Set on PROGRESS only; 0 otherwise.
    int progressCode = 0;
    // Copied from the sequencer for codes 4 and 5; NaN on every other event.
    double progressLevel = std::numeric_limits<double>::quiet_NaN();
    double progressMax = std::numeric_limits<double>::quiet_NaN();
    // On the COMPLETE of an external-generator run only: the report's file
    // name, relative to the "reports" folder of the storage directory.
    QString reportPath;
    QString message;
};

} // namespace qtx
