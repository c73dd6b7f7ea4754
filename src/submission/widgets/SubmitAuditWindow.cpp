/*
 * Drives a visit's submission as a chain of events. beginSubmit loads the audits and startAudit
 * sends one to the client; each completion starts the next, until onAuditComplete finds none left
 * and calls submit. That gathers all statements into one transaction for the queue, whose result
 * reaches onSubmitted and ends the window as complete or error. The error state also breaks the
 * chain, because progress and completions arriving in it are ignored. The client must be set
 * before beginSubmit, and the optional panes before the last audit completes.
 */
#include "submission/widgets/SubmitAuditWindow.h"

#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "scoring/ScoreGradeReportClient.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/QTXMobileView.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "submission/ActualTimesError.h"
#include "submission/PendingSignature.h"
#include "submission/SignatureRows.h"
#include "submission/VisitSubmission.h"
#include "submission/widgets/ActualTimesPane.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

const Logger &log()
{
    static const Logger logger(u"org.qtx.submission.SubmitAuditWindow"_s);
    return logger;
}

} // namespace

// The database and the clock are kept as references, so both must outlive the window.
SubmitAuditWindow::SubmitAuditWindow(
    Database &db, const Clock &clock, const QString &userName, QWidget *parent)
    : StepWaitWindow(u"submitAuditWindow"_s,
        {text(u"SubmitWindowStepScore"_s), text(u"SubmitWindowStepGrade"_s),
            text(u"SubmitWindowStepSubmit"_s)},
        true, parent)
    , m_db(db)
    , m_clock(clock)
    , m_userName(userName)
{
    enterState(QString(STATE_SCORE));
}

SubmitAuditWindow::~SubmitAuditWindow() = default;

void SubmitAuditWindow::setControl(ScoreGradeReportClient *client)
{
    m_client = client;
    if (!client)
        return;
    EventTarget::listen<ScoreGradeReportClientEvent>(client, QString(ScoreGradeReportClientEvent::PROGRESS),
        this, [this](ScoreGradeReportClientEvent &event) { onProgress(event); });
    EventTarget::listen<ScoreGradeReportClientEvent>(client, QString(ScoreGradeReportClientEvent::COMPLETE),
        this, [this](ScoreGradeReportClientEvent &) { onAuditComplete(); });
    EventTarget::listen<ScoreGradeReportClientEvent>(client, QString(ScoreGradeReportClientEvent::FAILED),
        this, [this](ScoreGradeReportClientEvent &event) {
            // The client's own message goes to the log only; the user sees a general text.
            log().error(u"beginSubmit:scoring audit {0} failed. message={1}"_s, auditLabel(), event.message);
            fail(text(u"VisitPerformSubmitWindowErrorMessage"_s));
        });
}

void SubmitAuditWindow::setNavigator(QtxViewNavigator *navigator)
{
    m_navigator = navigator;
}

void SubmitAuditWindow::setActualTimesPane(ActualTimesPane *pane)
{
    m_timesPane = pane;
}

// Empty while the window has no subject label.
QString SubmitAuditWindow::auditLabel() const
{
    return subjectLabel() ? subjectLabel()->text() : QString();
}

void SubmitAuditWindow::beginSubmit(const QString &visitNumber)
{
    m_visitNumber = visitNumber;
    // The queue and its listener are made once, so a repeated call could not make onSubmitted run
    // twice for one result. As a child of the window, the queue is deleted with it.
    if (!m_queue) {
        m_queue = new DatabaseTransactionManager(&m_db, true, this);
        EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
            QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
            [this](DatabaseTransactionManagerEvent &event) { onSubmitted(event); });
    }
    m_position = 0;
    m_audits = VisitSubmission::audits(m_db, visitNumber);
    if (m_audits.isEmpty()) {
        // Nothing to score means nothing to submit: no row is written for a visit without audits.
        fail(text(u"SubmitWindowNoAudits"_s));
        return;
    }
    // Without a client no completion would ever arrive, and the window would wait in the score
    // state.
    if (!m_client) {
        fail(text(u"VisitPerformSubmitWindowErrorMessage"_s));
        return;
    }
    startAudit();
}

void SubmitAuditWindow::startAudit()
{
    const QVariantMap audit = m_audits.at(m_position);
    setSubject(VisitSubmission::auditLabel(audit));
    // Each audit begins again at the first step, so the bar runs through scoring and grading once
    // per audit.
    enterState(QString(STATE_SCORE));
    // Moved on before the client is asked: it may complete inside the call,
    // and the completion must find this audit counted.
    ++m_position;
    m_client->scoreAndGradeAudit(audit.value(u"AUDIT_NO"_s).toString());
}

void SubmitAuditWindow::onProgress(const ScoreGradeReportClientEvent &event)
{
    if (currentState() == STATE_ERROR)
        return;
    followScoring(event);
}

void SubmitAuditWindow::onAuditComplete()
{
    // After a failure a late completion must neither start another audit nor submit the visit.
    if (currentState() == STATE_ERROR)
        return;
    // m_position already counts the audit just finished. With two audits the first completion
    // finds 1 of 2 and starts the second; the next finds 2 of 2 and submits.
    if (m_position >= m_audits.size()) {
        enterState(QString(STATE_SUBMIT));
        submit();
        return;
    }
    startAudit();
}

void SubmitAuditWindow::submit()
{
    // Everything is collected before anything is queued, so the visit, its times and its signature
    // are handed over as one unit.
    Transaction transaction;
    for (const SqlStatement &statement :
        VisitSubmission::statements(m_visitNumber, m_userName, m_clock.now()))
        transaction.addStatement(statement);
    if (m_timesPane) {
        try {
            for (const SqlStatement &statement : m_timesPane->getSubmitActualTimesStatement(m_visitNumber))
                transaction.addStatement(statement);
        } catch (const ActualTimesError &error) {
            // Leaving here drops the local transaction, so times that cannot be turned into
            // statements keep the whole visit from being submitted.
            fail(error.message());
            return;
        }
    }
    // m_signature is a plain pointer and cannot tell that its pane is gone. The QPointer to the
    // owner can, so it must be tested before the pane is used.
    if (m_signature && m_signatureOwner) {
        // VisitSignature returns bytes here only while its image is pending. One that is already
        // stored comes back empty and is not written again.
        const QByteArray image = m_signature->signatureData();
        if (!image.isEmpty()) {
            for (const SqlStatement &statement : SignatureRows::replace(
                     m_db, m_visitNumber, image, m_signature->signatureExtension(), m_userName, m_clock))
                transaction.addStatement(statement);
        }
    }
    // Queueing is not success: the window stays in the submit state until onSubmitted hears the
    // result.
    m_queue->addTransaction(transaction);
}

void SubmitAuditWindow::onSubmitted(const DatabaseTransactionManagerEvent &event)
{
    if (event.errorEncountered()) {
        // The database's message is preferred; the general text stands in when it is empty.
        const QString message
            = event.errorMessage().isEmpty() ? text(u"SubmitWindowSubmitFailed"_s) : event.errorMessage();
        log().error(u"onSubmitted:the visit {0} was not submitted. message={1}"_s, m_visitNumber, message);
        AlertManager::showAlertMobile({.title = text(u"SubmitWindowErrorTitle"_s), .message = message});
        // Closable, unlike the submitting view.
        fail(message);
        return;
    }
    // The navigator may have been destroyed during the wait; the window then still reaches its
    // complete state.
    if (m_navigator)
        m_navigator->pushView(QString(ScreenNames::HOME_VIEW));
    enterState(QString(STATE_COMPLETE));
}

void SubmitAuditWindow::fail(const QString &message)
{
    // Must precede enterState, because applyState takes the notice of the error view from
    // errorDisplay().
    setErrorDisplay(message);
    enterState(QString(STATE_ERROR));
}

void SubmitAuditWindow::applyState(const QString &state)
{
    Look look;
    look.title = text(u"SubmitWindowTitle"_s);
    if (state == STATE_SCORE) {
        look.barStep = 0;
    } else if (state == STATE_GRADE) {
        look.barStep = 1;
        look.marked = 1;
        look.firstEnabled = 1;
    } else if (state == STATE_SUBMIT) {
        // `ended` is not set here, so the view does not count as finished while the transaction is
        // under way.
        look.barStep = 2;
        look.firstEnabled = 2;
        look.subjectEnabled = false;
    } else if (state == STATE_COMPLETE) {
        look.title = text(u"SubmitWindowCompleteTitle"_s);
        look.marked = 3;
        look.firstEnabled = 3;
        look.subjectMarked = true;
        look.subjectEnabled = false;
        look.ended = true;
        look.notice = text(u"SubmitWindowCompleteNotice"_s);
        look.noticeIsInfo = true;
    } else {
        // Catches every state without a branch of its own, not just STATE_ERROR. As in the
        // complete state, 3 is one past the last step index.
        look.title = text(u"SubmitWindowErrorTitle"_s);
        look.firstEnabled = 3;
        look.subjectEnabled = false;
        look.ended = true;
        look.notice = errorDisplay();
    }
    setLook(state, look);
}

} // namespace qtx

#include "moc_SubmitAuditWindow.cpp"
