/*
 * Runs the tab where the contact name, the signature and the actual times of a visit are entered
 * and stored. load() fills the controls from the database and then starts listening for changes.
 * Saves come from two sides: save() writes the whole tab, while savePane() writes just the
 * signature when the signature control asks for it. Both put a transaction in m_waiting, and
 * next() hands these to the database queue one by one. onDone() matches each outcome to the save
 * in m_running, reports it and starts the next.
 */
#include "submission/widgets/QTXSignSubmitComp.h"

#include "controls/widgets/FormTextItem.h"
#include "controls/widgets/QTXActualTimeComp.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/AlertEvent.h"
#include "submission/ColumnLength.h"
#include "submission/SignatureExtensionClient.h"
#include "submission/SignatureRows.h"
#include "submission/VisitTimesStatements.h"
#include "submission/widgets/VisitSignature.h"
#include "visit/VisitTabEvents.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.submission.QTXSignSubmitComp"_s);
    return logger;
}
} // namespace

QTXSignSubmitComp::QTXSignSubmitComp(
    Database &db, const Clock &clock, const QString &userName, FileChooser *chooser, QWidget *parent)
    : VisitTabBody(parent)
    , m_db(db)
    , m_clock(clock)
    , m_userName(userName)
    , m_chooser(chooser)
    , m_queue(new DatabaseTransactionManager(&db, true, this))
{
    setObjectName(u"signSubmitComp"_s);
    buildChildren();
    // One listener serves the saves of both kinds for the life of the tab; m_running tells which
    // save a completion belongs to.
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](DatabaseTransactionManagerEvent &done) { onDone(done); });
}

QTXSignSubmitComp::~QTXSignSubmitComp() = default;

void QTXSignSubmitComp::buildChildren()
{
    // The contact field is the first control made, so it also shows whether the controls exist.
    // save() relies on the same test.
    if (m_contact)
        return;
    const double scale
        = StyleRegistry::instance().scaleFactor() > 0 ? StyleRegistry::instance().scaleFactor() : 1;
    const int gap = qRound(10 * scale);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"signSubmitScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(gap, 2 * gap, gap, 2 * gap);
    column->setSpacing(3 * gap);
    // Eight tenths of the width, centred, for each block.
    const auto centred = [column](QWidget *block) {
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(block, 8);
        row->addStretch(1);
        column->addLayout(row);
    };

    m_contact = new QTXFormTiLabelled(content);
    m_contact->setObjectName(u"txtContact"_s);
    m_contact->setLblTxt(QString(CONTACT_CAPTION));
    m_contact->setPrompt(QString(CONTACT_CAPTION));
    m_contact->setRequired(false);
    m_contact->setIsErrorLblIncluded(false);
    // The input limit comes from the declared length of the column that the name is stored in.
    m_contact->setMaxChar(ColumnLength::declared(m_db, u"nv_audit_perform"_s, u"FAC_AUDIT_CONTACT_NAME"_s));
    centred(m_contact);

    m_pad = new SignatureExtensionClient(SignatureExtensionClient::Options::platform(), this);
    m_signature = new VisitSignature(m_db, m_clock, m_userName, m_chooser, m_pad, content);
    centred(m_signature);

    auto *times = new QWidget(content);
    times->setObjectName(u"timesRow"_s);
    // A plain box layout, because resizeEvent() has to switch its direction.
    auto *timesRow = new QBoxLayout(QBoxLayout::LeftToRight, times);
    m_timesRow = timesRow;
    timesRow->setContentsMargins(0, 0, 0, 0);
    timesRow->setSpacing(gap);
    m_start = new QTXActualTimeComp(times, m_clock);
    m_start->setObjectName(u"startTime"_s);
    m_start->setTitleLabel(u"Start Time"_s);
    m_end = new QTXActualTimeComp(times, m_clock);
    m_end->setObjectName(u"endTime"_s);
    m_end->setTitleLabel(u"End Time"_s);
    for (QTXActualTimeComp *picker : {m_start, m_end}) {
        picker->setMinuteStepSize(5);
        timesRow->addWidget(picker, 1);
    }
    centred(times);
    column->addStretch(1);
}

void QTXSignSubmitComp::resizeEvent(QResizeEvent *event)
{
    VisitTabBody::resizeEvent(event);
    // Side by side the two pickers' wheels need a tablet's width; a phone stacks them.
    const double scale
        = StyleRegistry::instance().scaleFactor() > 0 ? StyleRegistry::instance().scaleFactor() : 1;
    // The limit grows with the scale: at 1.5 the pickers are stacked below a width of 900.
    if (m_timesRow)
        m_timesRow->setDirection(width() < 600 * scale ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// Fills the controls for the current visit number, which must be set before. The listeners are
// attached after the first fill, and the tab is announced as loaded last, when its controls hold
// their values.
void QTXSignSubmitComp::load()
{
    const auto times
        = m_db.executeQuery(AuditMasterSql::SUB_GET_ACTUAL_TIMES, {u":parameter"_s}, {visitNumber()});
    if (!times.isEmpty()) {
        const QDateTime start = times.first().value(u"SCHDL_START_DATETIME"_s).toDateTime();
        const QDateTime end = times.first().value(u"SCHDL_END_DATETIME"_s).toDateTime();
        // A missing or unreadable time leaves its picker as it is.
        if (start.isValid())
            m_start->setSelecetdDate(start);
        if (end.isValid())
            m_end->setSelecetdDate(end);
    }
    // Audits without a name are passed over: the names A, empty and B give B, and so do A, B and
    // empty.
    QString contact;
    for (const SqlRow &audit :
        m_db.executeQuery(AuditMasterSql::GET_AUDITS, {u":parameter"_s}, {visitNumber()})) {
        const QString name = audit.value(u"FAC_AUDIT_CONTACT_NAME"_s).toString();
        // The last audit that names one wins.
        if (!name.isEmpty())
            contact = name;
    }
    // Set even when no audit names a contact, so a name from an earlier load doesn't remain.
    m_contact->setText(contact);
    m_signature->getExistingAttachments(visitNumber());
    // Loading a stored signature is no change of the tab's.
    listenForChanges();
    announce(QString(VisitTabEvents::DATA_LOADED));
}

void QTXSignSubmitComp::listenForChanges()
{
    // load() may run again, and a second set of listeners would handle each event twice.
    if (m_listening)
        return;
    m_listening = true;
    EventTarget::addEventListener(
        m_contact, QString(FormTextItem::INPUT_CHANGE), this, [this](Event &) { setHasDataChanged(true); });
    EventTarget::addEventListener(
        m_signature, QString(VisitSignature::SIGNATURE_CHANGED), this, [this](Event &) {
            // The event alone is not enough to mark the tab as changed; the signature control must
            // also say that its signature differs.
            if (m_signature->signatureChanged())
                setHasDataChanged(true);
        });
    EventTarget::addEventListener(
        m_signature, QString(VisitSignature::SAVE_SIGNATURE), this, [this](Event &) { savePane(); });
    for (QTXActualTimeComp *picker : {m_start, m_end}) {
        EventTarget::addEventListener(picker, QString(QTXActualTimeComp::CHANGE_DATE), this,
            [this](Event &) { setHasDataChanged(true); });
    }
}

// Turns an invalid date into no value, the form in which the order check and the statements take a
// missing time.
std::optional<QDateTime> QTXSignSubmitComp::picked(const QTXActualTimeComp *picker) const
{
    const QDateTime date = picker->selecetdDate();
    return date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
}

// Queues the contact name, the times and a pending signature as one transaction. True means that
// the save was queued, not that it was written; the outcome is announced from onDone(). False
// means that nothing was queued.
bool QTXSignSubmitComp::save()
{
    if (!m_contact)
        return false;
    const std::optional<QDateTime> start = picked(m_start);
    const std::optional<QDateTime> end = picked(m_end);
    // Checked before any statement is built, so a wrong order of times stores no part of the tab.
    if (VisitTimesStatements::isStartAfterEnd(start, end)) {
        alert(u"Error"_s, QString(START_AFTER_END), false);
        return false;
    }
    // The clock is read once here, so the contact and time statements share one moment.
    const VisitTimesStatements statements(visitNumber(), m_userName, m_clock.now());
    Queued save{Kind::Tab, {}, false};
    save.transaction.addStatement(statements.auditContact(m_contact->text()));
    for (const SqlStatement &statement : statements.actualTimes(start, end))
        save.transaction.addStatement(statement);
    // With no pending signature the transaction holds no signature rows, and what is stored stays
    // untouched.
    const QByteArray pending = m_signature->signatureData();
    if (!pending.isEmpty()) {
        const QList<SqlStatement> rows = SignatureRows::replace(
            m_db, visitNumber(), pending, m_signature->signatureExtension(), m_userName, m_clock);
        for (const SqlStatement &statement : rows)
            save.transaction.addStatement(statement);
        // Without rows the signature was not written, so onDone() must not mark it as stored.
        save.storesSignature = !rows.isEmpty();
    }
    enqueue(std::move(save));
    return true;
}

// Stores the signature alone, at the request of the signature control. Other edits on the tab are
// not written and still count as changes.
void QTXSignSubmitComp::savePane()
{
    if (m_signature->sigData().isEmpty())
        return;
    const QList<SqlStatement> rows = SignatureRows::replace(
        m_db, visitNumber(), m_signature->sigData(), m_signature->signatureExtension(), m_userName, m_clock);
    // A visit without audits has nowhere to keep a signature.
    if (rows.isEmpty())
        return;
    Queued save{Kind::Pane, {}, true};
    for (const SqlStatement &statement : rows)
        save.transaction.addStatement(statement);
    enqueue(std::move(save));
}

void QTXSignSubmitComp::enqueue(Queued save)
{
    m_waiting.append(std::move(save));
    next();
}

void QTXSignSubmitComp::next()
{
    // One save at a time, so each outcome is told of the save it belongs to.
    if (m_running || m_waiting.isEmpty())
        return;
    // The save is moved to m_running before it is handed over, so onDone() finds it however soon
    // the completion arrives.
    m_running = m_waiting.takeFirst();
    m_queue->addTransaction(m_running->transaction);
}

void QTXSignSubmitComp::onDone(const DatabaseTransactionManagerEvent &done)
{
    if (!m_running)
        return;
    // Copied and cleared before anything is reported. A handler of the alerts or announcements
    // below may start another save, and that save needs the place to be free.
    const Queued finished = *m_running;
    m_running.reset();
    if (done.errorEncountered()) {
        log().error(u"save:the Sign & Submit save failed. message={0}"_s, done.errorMessage());
        // A failed tab save is also announced, with a fixed message to the user, and the tab stays
        // marked as changed. A failed signature save shows the database's own message if there is
        // one.
        if (finished.kind == Kind::Tab) {
            announce(QString(VisitTabEvents::SAVE_ERROR));
            alert(QString(SAVE_ALERT_TITLE), QString(SAVE_FAILED), false);
        } else {
            alert(u"Error"_s, done.errorMessage().isEmpty() ? QString(SAVE_FAILED) : done.errorMessage(),
                false);
        }
    } else {
        // Done for both kinds of save, since a tab save may carry a signature too.
        if (finished.storesSignature)
            m_signature->markStored();
        if (finished.kind == Kind::Tab) {
            alert(QString(SAVE_ALERT_TITLE), QString(SAVE_DONE), true);
            announce(QString(VisitTabEvents::SAVE_SUCCESSFUL));
            // Only a tab save clears the mark, because a signature save leaves the contact and the
            // times unwritten.
            setHasDataChanged(false);
        } else {
            alert(u"Success"_s, u"Save Successful"_s, true);
        }
    }
    // Runs after success and failure alike, so one failed save doesn't hold up those behind it. If
    // a handler has already started another, next() returns at once.
    next();
}

void QTXSignSubmitComp::alert(const QString &title, const QString &message, bool success)
{
    AlertEvent event(QString(AlertEvent::SHOW_ALERT),
        {.title = title, .message = message, .isErrorAlert = !success, .isSuccessAlert = success});
    EventTarget::dispatchEvent(this, event);
}

} // namespace qtx

#include "moc_QTXSignSubmitComp.cpp"
