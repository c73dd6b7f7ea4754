/*
 * Shows a one-step wait view for a report run and reacts to the client's two closing events.
 * Completion opens the report and removes the window; failure stores an error text and enters the
 * error state. Each state change comes back through applyState, which describes the view in a Look
 * and hands it to setLook.
 */
#include "scoring/widgets/CustomReportWaitWindow.h"

#include "controls/widgets/QtxProgressBar.h"
#include "platform/core/NativeServices.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "scoring/ScoreGradeReportClient.h"
#include "scoring/widgets/ReportOpening.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}
} // namespace

CustomReportWaitWindow::CustomReportWaitWindow(QWidget *parent)
    : StepWaitWindow(u"customReportWaitWindow"_s, {text(u"ReportWindowStepReport"_s)}, false, parent)
{
    // The generator tells nothing of its progress.
    progressBar()->setIndeterminate(true);
    // The base part is complete by now, so this reaches the applyState of this class.
    enterState(QString(STATE_REPORT));
}

void CustomReportWaitWindow::setControl(ScoreGradeReportClient *client)
{
    if (!client)
        return;
    m_client = client;
    EventTarget::listen<ScoreGradeReportClientEvent>(client, QString(ScoreGradeReportClientEvent::COMPLETE),
        this, [this](ScoreGradeReportClientEvent &event) {
            // The pointer clears itself when the client is destroyed; the window is then removed
            // without opening the report.
            if (m_client)
                ReportOpening::open(m_client->options(), event.reportPath);
            remove();
        });
    EventTarget::listen<ScoreGradeReportClientEvent>(
        client, QString(ScoreGradeReportClientEvent::FAILED), this, [this](ScoreGradeReportClientEvent &) {
            // Must come before enterState, because applyState reads this text for the notice.
            setErrorDisplay(text(u"AuditReviewReportWaitErrorMessage"_s));
            enterState(QString(STATE_ERROR));
        });
}

void CustomReportWaitWindow::applyState(const QString &state)
{
    Look look;
    if (state == STATE_REPORT) {
        look.title = text(u"ReportWindowTitle"_s);
        look.barStep = 0;
    } else {
        look.title = text(u"ReportWindowErrorTitle"_s);
        // The only step has index 0, so 1 greys it out.
        look.firstEnabled = 1;
        look.ended = true;
        look.notice = errorDisplay();
    }
    setLook(state, look);
}

} // namespace qtx

#include "moc_CustomReportWaitWindow.cpp"
