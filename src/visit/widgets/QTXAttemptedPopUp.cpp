/*
 * Asks for the reason an audit was only attempted and writes it through a transaction queue of its
 * own. The owner sets the audit and visit numbers, and confirm() checks the reason before it
 * queues the write. Closing is only requested by an event, both on Cancel and after a write, so
 * the host has to take the panel away.
 */
#include "visit/widgets/QTXAttemptedPopUp.h"

#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXTAFormItem.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/AlertEvent.h"
#include "state/ProfileLabelProcessor.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace qtx {

// The frame is built around m_info, so m_info must stay declared before m_frame in the class:
// members are initialised in declaration order.
QTXAttemptedPopUp::QTXAttemptedPopUp(
    Database &db, const Clock &clock, const QString &userName, QWidget *parent)
    : QTXPopOverView(parent)
    , m_attempt(db, clock, userName)
    , m_info(new LabelledLabel(this))
    , m_frame(AuditPanelFrame::build(this, u"Reason"_s, u"Confirm"_s, m_info))
    , m_queue(new DatabaseTransactionManager(&db, true, this))
{
    setObjectName(u"attemptedPopUp"_s);
    m_info->setObjectName(u"lblInfo"_s);
    m_info->setStyleName(u"blackBlueLabelledLabel"_s);
    m_frame.area->setObjectName(u"txtReason"_s);
    m_frame.area->setMaxChar(AuditAttempt::MAX_REASON_LENGTH);
    connect(m_frame.confirm, &QAbstractButton::clicked, this, &QTXAttemptedPopUp::confirm);
    connect(m_frame.cancel, &QAbstractButton::clicked, this, &QTXAttemptedPopUp::requestClose);
}

// A typed reason belongs to one audit, so a different number empties it, while setting the same
// number again keeps it.
void QTXAttemptedPopUp::setAuditNumber(const QString &auditNumber)
{
    if (auditNumber == m_auditNumber)
        return;
    m_auditNumber = auditNumber;
    m_frame.area->setText({});
    showInfo();
}

// The visit number does not go into the transaction; here a change of it only discards the reason
// and refreshes the label.
void QTXAttemptedPopUp::setVisitNumber(const QString &visitNumber)
{
    if (visitNumber == m_visitNumber)
        return;
    m_visitNumber = visitNumber;
    m_frame.area->setText({});
    showInfo();
}

void QTXAttemptedPopUp::showInfo()
{
    if (m_auditNumber.isEmpty()) {
        m_info->setLblTxt({});
        m_info->setFieldTxt({});
        return;
    }
    m_info->setLblTxt(
        ProfileLabelProcessor::getString(u"LocalizedStrings"_s, u"AuditAttemptedWindowAuditNumberLabel"_s));
    m_info->setFieldTxt(m_auditNumber);
}

void QTXAttemptedPopUp::confirm()
{
    // A second tap while the write is still running is dropped, so one attempt is not queued
    // twice.
    if (m_auditNumber.isEmpty() || m_queue->isProcessing())
        return;
    m_frame.message->hide();
    const QString reason = m_frame.area->text();
    // A missing reason is told both in the panel and as an alert, and the panel stays open for
    // another try.
    if (!AuditAttempt::isReasonGiven(reason)) {
        const QString required = ResourceManager::instance().getString(QString(REASON_REQUIRED_KEY));
        m_frame.message->setText(required);
        m_frame.message->show();
        showError(required);
        return;
    }
    AuditPanelFrame::write(m_queue, this, m_attempt.transaction(m_auditNumber, reason),
        [this](const DatabaseTransactionManagerEvent &done) {
            m_frame.message->hide();
            // Success and failure both end in a close request, so a failed write is reported by
            // the alert and not in the panel.
            if (done.errorEncountered())
                showError(done.errorMessage());
            requestClose();
        });
}

void QTXAttemptedPopUp::showError(const QString &message)
{
    AlertEvent alert(QString(AlertEvent::SHOW_ALERT), {.title = u"Error"_s, .message = message});
    EventTarget::dispatchEvent(this, alert);
}

// Clearing the numbers also lets the same audit be set again later, which the equality check in
// setAuditNumber() would otherwise skip.
void QTXAttemptedPopUp::destroy()
{
    m_auditNumber.clear();
    m_visitNumber.clear();
    m_frame.area->setText({});
    showInfo();
    m_frame.message->hide();
}

void QTXAttemptedPopUp::requestClose()
{
    Event close(QString(CLOSE_POP), true, false);
    EventTarget::dispatchEvent(this, close);
}

} // namespace qtx

#include "moc_QTXAttemptedPopUp.cpp"
