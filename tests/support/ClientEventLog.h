/*
 * Subscribes to a client's progress, complete and failed events and keeps them twice, as text
 * lines for comparing a whole run and as event objects for details. Both lists grow together in
 * take(), while the waiting methods look at nothing but the newest event.
 */
#pragma once

#include "platform/events/EventTarget.h"
#include "scoring/ScoreGradeReportClient.h"

#include <QObject>
#include <QStringList>
#include <QTest>

#include <cmath>

namespace qtx::test {

// Every event a score, grade and report client sends while the log lives,
// each as one line: "progress 4 0/7", "progress 1", "complete",
// "complete report20.PDF | message", "failed message".
class ClientEventLog : public QObject
{
public:
    explicit ClientEventLog(ScoreGradeReportClient *client)
    {
        for (const QLatin1StringView type : {ScoreGradeReportClientEvent::PROGRESS,
                 ScoreGradeReportClientEvent::COMPLETE, ScoreGradeReportClientEvent::FAILED}) {
            EventTarget::listen<ScoreGradeReportClientEvent>(
                client, QString(type), this, [this](ScoreGradeReportClientEvent &event) { take(event); });
        }
    }

    QStringList lines;
    QList<ScoreGradeReportClientEvent> events;

    // Progress arriving after a complete makes this false again. A log that has already ended lets
    // waitForEnd return at once, so a second run on the same log needs its own check.
    [[nodiscard]] bool ended() const
    {
        return !events.isEmpty() && events.last().type() != ScoreGradeReportClientEvent::PROGRESS;
    }
    // Waits for the final event; false when none came in time.
    [[nodiscard]] bool waitForEnd(int ms = 20000) const
    {
        return QTest::qWaitFor([this] { return ended(); }, ms);
    }

private:
    void take(const ScoreGradeReportClientEvent &event)
    {
        events << event;
        if (event.type() == ScoreGradeReportClientEvent::PROGRESS) {
            QString line = QStringLiteral("progress %1").arg(event.progressCode);
            // A NaN level means the event has no level to show: code 4 with level 0 of 7 gives
            // "progress 4 0/7", code 1 with NaN gives just "progress 1".
            if (!std::isnan(event.progressLevel))
                line += QStringLiteral(" %1/%2").arg(event.progressLevel).arg(event.progressMax);
            lines << line;
        } else if (event.type() == ScoreGradeReportClientEvent::COMPLETE) {
            QString line = QStringLiteral("complete");
            if (!event.reportPath.isEmpty())
                line += u' ' + event.reportPath;
            if (!event.message.isEmpty())
                line += QStringLiteral(" | ") + event.message;
            lines << line;
        } else {
            lines << QStringLiteral("failed ") + event.message;
        }
    }
};

} // namespace qtx::test
