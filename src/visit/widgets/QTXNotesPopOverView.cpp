/*
 * Loads an audit's note into a text area and writes the edited text back through a queue owned by
 * the panel. setAuditNumber picks the audit that save later writes to, so it has to come first.
 * The write finishes in a callback, which either shows an error line or asks the host to close;
 * Cancel goes straight to the close request and writes nothing.
 */
#include "visit/widgets/QTXNotesPopOverView.h"

#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXTAFormItem.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace qtx {

QTXNotesPopOverView::QTXNotesPopOverView(
    Database &db, const Clock &clock, const QString &userName, QWidget *parent)
    : QTXPopOverView(parent)
    , m_notes(db, clock, userName)
    , m_frame(AuditPanelFrame::build(this, u"Notes"_s, u"Save"_s))
    , m_queue(new DatabaseTransactionManager(&db, true, this))
{
    setObjectName(u"notesPopUp"_s);
    m_frame.area->setObjectName(u"txtNote"_s);
    connect(m_frame.confirm, &QAbstractButton::clicked, this, &QTXNotesPopOverView::save);
    connect(m_frame.cancel, &QAbstractButton::clicked, this, &QTXNotesPopOverView::requestClose);
}

void QTXNotesPopOverView::setAuditNumber(const QString &auditNumber)
{
    if (auditNumber == m_auditNumber)
        return;
    m_auditNumber = auditNumber;
    // Without a perform row the area keeps what it shows.
    if (const std::optional<QString> note = m_notes.note(auditNumber))
        m_frame.area->setText(*note);
}

void QTXNotesPopOverView::save()
{
    // Without an audit there is nothing to save to, and a second tap during a running write is
    // dropped rather than queued.
    if (m_auditNumber.isEmpty() || m_queue->isProcessing())
        return;
    AuditPanelFrame::write(m_queue, this, m_notes.saveTransaction(m_auditNumber, m_frame.area->text()),
        [this](const DatabaseTransactionManagerEvent &done) {
            // Removes the error line of an earlier try before this result is judged, so a retry
            // that succeeds does not close with the old error showing.
            m_frame.message->hide();
            if (done.errorEncountered()) {
                m_frame.message->setText(ResourceManager::instance().getString(QString(SAVE_ERROR_KEY)));
                m_frame.message->show();
                return;
            }
            // Reached only after a write without error.
            requestClose();
        });
}

void QTXNotesPopOverView::requestClose()
{
    Event close(QString(CLOSE_POP), true, false);
    EventTarget::dispatchEvent(this, close);
}

} // namespace qtx

#include "moc_QTXNotesPopOverView.cpp"
