/*
 * Turns the events of a ScoreGradeReportClient into the states of a three-step wait window. Once
 * setControl has subscribed to the client, progress events lead the window through its steps, and
 * completion or failure ends it. applyState builds a Look for the state and hands it to setLook,
 * so how a state appears is decided in one place.
 */
#include "submission/widgets/ReportWaitWindow.h"

#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "scoring/ScoreGradeReportClient.h"
#include "scoring/widgets/ReportOpening.h"

using namespace Qt::StringLiterals;

namespace qtx {

ReportWaitWindow::ReportWaitWindow(QWidget *parent)
    : StepWaitWindow(u"reportWaitWindow"_s,
        {ResourceManager::instance().getString(u"ScoreWindowStepScore"_s),
            ResourceManager::instance().getString(u"ScoreWindowStepGrade"_s),
            ResourceManager::instance().getString(u"ReportWindowStepReport"_s)},
        false, parent)
{
    enterState(QString(STATE_SCORE));
}

void ReportWaitWindow::setControl(ScoreGradeReportClient *client)
{
    // A null client is stored too and adds no listeners. The QPointer also turns null when the
    // client is destroyed, which is why the completion handler tests it again.
    m_client = client;
    if (!client)
        return;
    EventTarget::listen<ScoreGradeReportClientEvent>(client, QString(ScoreGradeReportClientEvent::PROGRESS),
        this, [this](ScoreGradeReportClientEvent &event) { onProgress(event); });
    EventTarget::listen<ScoreGradeReportClientEvent>(client, QString(ScoreGradeReportClientEvent::COMPLETE),
        this, [this](ScoreGradeReportClientEvent &event) {
            if (m_client)
                ReportOpening::open(m_client->options(), event.reportPath);
            enterState(QString(STATE_COMPLETE));
        });
    EventTarget::listen<ScoreGradeReportClientEvent>(
        client, QString(ScoreGradeReportClientEvent::FAILED), this, [this](ScoreGradeReportClientEvent &) {
            // The text goes in before the state is entered, because applyState reads
            // errorDisplay() for the error view.
            setErrorDisplay(QString(ERROR_TEXT));
            enterState(QString(STATE_ERROR));
        });
}

void ReportWaitWindow::onProgress(const ScoreGradeReportClientEvent &event)
{
    // Only an event that followScoring does not take reaches the switch: CODE_GRADE is followed
    // towards the report state, any other code towards the complete state.
    if (followScoring(event))
        return;
    switch (event.progressCode) {
    case ScoreGradeReportClientEvent::CODE_GRADE:
        followProgress(QString(STATE_REPORT), event.progressLevel, event.progressMax);
        break;
    default:
        followProgress(QString(STATE_COMPLETE), event.progressLevel, event.progressMax);
        break;
    }
}

void ReportWaitWindow::applyState(const QString &state)
{
    Look look;
    look.title = QString(TITLE);
    if (state == STATE_SCORE) {
        look.barStep = 0;
    } else if (state == STATE_GRADE) {
        look.barStep = 1;
        look.marked = 1;
        look.firstEnabled = 1;
    } else if (state == STATE_REPORT) {
        look.barStep = 2;
        look.marked = 2;
        look.firstEnabled = 2;
    } else if (state == STATE_COMPLETE) {
        look.title = QString(TITLE_COMPLETE);
        // Steps count from 0 to 2, so 3 lies one past the last step.
        look.marked = 3;
        look.firstEnabled = 3;
        look.ended = true;
        look.iconClose = true;
        look.notice = ResourceManager::instance().getString(u"ReportWindowCompleteNotice"_s);
        look.noticeIsInfo = true;
    } else {
        // Any state not named above is shown as an error, so a new state needs its own branch.
        look.title = QString(TITLE_ERROR);
        look.firstEnabled = 3;
        look.ended = true;
        look.iconClose = true;
        look.notice = errorDisplay();
    }
    setLook(state, look);
}

} // namespace qtx

#include "moc_ReportWaitWindow.cpp"
