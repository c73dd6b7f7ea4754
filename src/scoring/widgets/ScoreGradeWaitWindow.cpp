/*
 * Shows a two-step wait view for a scoring and grading run, driven by the client's events.
 * Progress goes to followScoring in the base class, which updates the bar or enters the next
 * state. Completion removes the window, and failure enters the error state. applyState turns each
 * state into a Look for setLook.
 */
#include "scoring/widgets/ScoreGradeWaitWindow.h"

#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "scoring/ScoreGradeReportClient.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}
} // namespace

ScoreGradeWaitWindow::ScoreGradeWaitWindow(QWidget *parent)
    : StepWaitWindow(u"scoreGradeWaitWindow"_s,
        {text(u"ScoreWindowStepScore"_s), text(u"ScoreWindowStepGrade"_s)}, false, parent)
{
    // Shows the first step at once, before any event arrives.
    enterState(QString(STATE_SCORE));
}

void ScoreGradeWaitWindow::setControl(ScoreGradeReportClient *client)
{
    if (!client)
        return;
    EventTarget::listen<ScoreGradeReportClientEvent>(client, QString(ScoreGradeReportClientEvent::PROGRESS),
        this, [this](ScoreGradeReportClientEvent &event) { onProgress(event); });
    EventTarget::listen<ScoreGradeReportClientEvent>(client, QString(ScoreGradeReportClientEvent::COMPLETE),
        this, [this](ScoreGradeReportClientEvent &) { remove(); });
    EventTarget::listen<ScoreGradeReportClientEvent>(
        client, QString(ScoreGradeReportClientEvent::FAILED), this, [this](ScoreGradeReportClientEvent &) {
            // Must come before enterState, because applyState reads this text for the notice.
            setErrorDisplay(text(u"AuditReviewScoreWindowErrorMessage"_s));
            enterState(QString(STATE_ERROR));
        });
}

void ScoreGradeWaitWindow::onProgress(const ScoreGradeReportClientEvent &event)
{
    // The base class enters the states by the names "score" and "grade", so STATE_SCORE and
    // STATE_GRADE must keep those values. Codes it does not handle leave the view as it is.
    followScoring(event);
}

void ScoreGradeWaitWindow::applyState(const QString &state)
{
    Look look;
    look.title = text(u"ScoreWindowTitle"_s);
    if (state == STATE_SCORE) {
        look.barStep = 0;
    } else if (state == STATE_GRADE) {
        // Scoring is over: row 0 gets its mark and is greyed, and the bar moves to row 1.
        look.barStep = 1;
        look.marked = 1;
        look.firstEnabled = 1;
    } else {
        look.title = text(u"ScoreWindowErrorTitle"_s);
        // Equals the number of steps, so both rows are greyed.
        look.firstEnabled = 2;
        look.ended = true;
        look.notice = errorDisplay();
    }
    setLook(state, look);
}

} // namespace qtx

#include "moc_ScoreGradeWaitWindow.cpp"
