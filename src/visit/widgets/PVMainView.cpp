/*
 * Runs the perform-visit screen: four tabs over one visit, an action bar, and panels that slide in
 * over them. setVisitNumber queues a preparing run, and the Audits and Sign & Submit tabs are not
 * built until it has ended. A tap on another tab passes through leaveTab, which stores changes on
 * Info or Sign & Submit first; showTab then resets the bar, drops the other bodies and builds the
 * new one. Requests from audit rows open screens, panels or reports. Later writes go into the same
 * transaction list, which feeds the queue, with the listener added first.
 */
#include "visit/widgets/PVMainView.h"

#include "answers/widgets/QTXAttachmentComp.h"
#include "answers/widgets/QuestionPopOverView.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXIconBtn.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "database/TransactionList.h"
#include "perform/AttachmentRows.h"
#include "perform/PerformAuditPackage.h"
#include "perform/PerformUtil.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "reports/ReportBase.h"
#include "reports/ReportFiles.h"
#include "review/ReviewAuditPackage.h"
#include "scoring/PreSubmissionValidators.h"
#include "shell/QTXPopOverEvent.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "submission/widgets/QTXAddContactPopOverView.h"
#include "submission/widgets/QTXContactsRenderer.h"
#include "submission/widgets/QTXSignSubmitComp.h"
#include "submission/widgets/QTXSignaturePopOverView.h"
#include "submission/widgets/QTXVisitContactsListComp.h"
#include "submission/widgets/QTXVisitInfoComp.h"
#include "submission/widgets/ReportWaitWindow.h"
#include "submission/widgets/SubmitAuditWindow.h"
#include "submission/widgets/VisitSignature.h"
#include "visit/AuditAttachments.h"
#include "visit/AuditDetailPackage.h"
#include "visit/PerformVisitPackage.h"
#include "visit/VisitAudits.h"
#include "visit/VisitTabEvents.h"
#include "visit/widgets/PerformVisitListRenderer.h"
#include "visit/widgets/QTXAttemptedPopUp.h"
#include "visit/widgets/QTXAuditsListView.h"
#include "visit/widgets/QTXNotesPopOverView.h"
#include "visit/widgets/StepNotAvailable.h"

#include <QAbstractButton>
#include <QDir>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.visit.PVMainView"_s);
    return logger;
}

// Lets the busy overlay be drawn before the next screen is built.
constexpr int PUSH_DELAY_MS = 200;
// Lets the busy overlay be drawn before the form is made on this thread.
constexpr int NC_FORM_DELAY_MS = 150;
constexpr QLatin1StringView NC_FORM_BUSY{"Generating  Non Conformance Form..."};

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

// Indexed by tab number for both the name and the label of a button, and the same index is handed
// to onTabTapped, so the order here has to match the tab constants.
const QLatin1StringView TAB_KEYS[]
    = {QLatin1StringView("visitPerformStateInfo"), QLatin1StringView("visitPerformStateContacts"),
        QLatin1StringView("visitPerformStateAudits"), QLatin1StringView("visitPerformStateSubmit")};

// Read twice: listenToRows adds a listener for each type and takeOffBodiesBut removes them again.
// A type added here also needs a branch in onRowEvent, or it ends in the not-available notice.
const QLatin1StringView ROW_EVENTS[] = {PerformVisitListRenderer::PERFORM_AUDIT,
    PerformVisitListRenderer::REVIEW_AUDIT, PerformVisitListRenderer::VIEW_ADD_ATTACHMENTS,
    PerformVisitListRenderer::VIEW_ADD_NOTES, PerformVisitListRenderer::MARK_COMPLETED,
    PerformVisitListRenderer::GEN_REPORT, PerformVisitListRenderer::GEN_NC_FORM};
} // namespace

PVMainView::PVMainView(
    Database &database, Session &session, const Clock &clock, VisitTabBodyFactory bodies, QWidget *parent)
    : QTXMobileView(parent)
    , m_db(database)
    , m_session(session)
    , m_clock(clock)
    , m_bodyFactory(std::move(bodies))
{
    viewAutoOrient = true;
    // A caller may supply bodies of its own; an empty factory falls back to makeBody.
    if (!m_bodyFactory)
        m_bodyFactory = [this](int tab) { return makeBody(tab); };
}

PVMainView::~PVMainView() = default;

// Makes the body for a tab without filling it; addBody gives it the visit number afterwards.
// Audits has no case because showTab builds its list through loadAudits and does not come here for
// it.
VisitTabBody *PVMainView::makeBody(int tab)
{
    switch (tab) {
    case INFO:
        return new QTXVisitInfoComp(m_db, m_clock, m_session.username());
    case CONTACTS:
        return new QTXVisitContactsListComp(m_db);
    case SIGN_SUBMIT:
        return new QTXSignSubmitComp(m_db, m_clock, m_session.username(), m_fileChooser);
    default:
        return new PlaceholderTabBody;
    }
}

// Returns null for a number outside 0 to 3 and for a tab whose body is not up at the moment. It is
// also null for Audits, whose list is held in m_auditsBody, so callers have to test the result.
VisitTabBody *PVMainView::tabBody(int tab) const
{
    return tab >= 0 && tab < 4 ? m_bodies[tab].data() : nullptr;
}

// The order counts: the queue must exist before setVisitNumber, which starts the preparing run
// only when there is one, and the bar, body area and tab buttons must exist before markTab and
// showTab use them.
void PVMainView::createChildren()
{
    // Whatever the screen that pushed this one left on display.
    BusyIndicatorManager::hideBusyIndic();
    setTitle(QString(TITLE));

    m_transactions = new TransactionList(this);
    m_queue = new DatabaseTransactionManager(&m_db, true, this);
    m_validators = std::make_unique<PreSubmissionValidators>(m_db);

    m_bar = new QTXActionBar(this);
    m_bar->setObjectName(u"performVisitBar"_s);
    m_bodyArea = new QWidget(this);
    m_bodyArea->setObjectName(u"performVisitBody"_s);
    auto *bodyLayout = new QVBoxLayout(m_bodyArea);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    m_tabStrip = new QWidget(this);
    m_tabStrip->setObjectName(u"performVisitTabs"_s);
    auto *strip = new QHBoxLayout(m_tabStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    for (int tab = 0; tab < 4; ++tab) {
        auto *button = new QTXIconBtn(m_tabStrip);
        button->setObjectName(QString(TAB_KEYS[tab]));
        button->setShowIcon(true);
        button->setShowLabel(true);
        button->setStyleName(u"reviewTab%1"_s.arg(tab + 1));
        button->setLabelText(text(QString(TAB_KEYS[tab])));
        // Dark and small enough for four tabs across a phone.
        button->setLblStyleName(u"text12HelveticaNormal"_s);
        // The screen marks the current tab itself: a tap on it keeps it marked.
        button->setToggleBehavior(false);
        button->validateNow();
        strip->addWidget(button, 1);
        EventTarget::addEventListener(button, QString(QTXIconBtn::SELECTION_STATE_CHANGE), this,
            [this, tab](Event &) { onTabTapped(tab); });
        m_tabButtons.append(button);
    }

    EventTarget::addEventListener(this, QString(QTXActionBar::SAVE_DATA), this, [this](Event &event) {
        // The listener sits on the screen and events bubble up to it, so a save request sent by
        // anything other than this bar is passed over.
        if (event.target() != m_bar)
            return;
        BusyIndicatorManager::showBusyIndic(u"Saving..."_s, this);
        // Showing Info again keeps its body and sends the save button back to disabled through
        // resetBar. Nothing is needed on failure, as the current tab has not changed.
        saveInfo([this] { showTab(INFO); }, [] {});
    });
    EventTarget::addEventListener(
        this, QString(QTXActionBar::ADD_CONTACT), this, [this](Event &) { openContactEditor({}); });
    EventTarget::addEventListener(this, QString(QTXActionBar::SNS_SAVE), this, [this](Event &) {
        VisitTabBody *body = tabBody(SIGN_SUBMIT);
        if (!body)
            return;
        BusyIndicatorManager::showBusyIndic(u"Saving Info..."_s, this);
        // The outcome is not looked at, since the tab stays either way; only the overlay has to
        // go. A refused save does not call the outcome, hence the second hide.
        if (!startSave(body, [](bool) { BusyIndicatorManager::hideBusyIndic(); }))
            BusyIndicatorManager::hideBusyIndic();
    });
    EventTarget::addEventListener(
        this, QString(QTXActionBar::SNS_SUBMIT), this, [this](Event &) { confirmSubmit(); });

    QString visit = data().toString();
    // The screen can be opened with a plain visit number or with a package. The type is tested
    // because toString() on a package would not give its number.
    if (data().metaType() == QMetaType::fromType<PerformVisitPackage>())
        visit = data().value<PerformVisitPackage>().visitNumber;
    setVisitNumber(visit);

    BusyIndicatorManager::showBusyIndic(text(u"Loading"_s), this);
    markTab(INFO);
    showTab(INFO);
    place();
}

void PVMainView::setVisitNumber(const QString &visitNumber)
{
    // Setting the number already held does nothing, so the same visit is not prepared twice.
    if (visitNumber == m_visitNumber)
        return;
    m_visitNumber = visitNumber;
    EventTarget::announceChange(this, u"visitNumber"_s);
    // There is no queue until createChildren has made one; a number set before that is stored and
    // announced without a run.
    if (m_queue)
        prepareAudits();
}

// Queues the transactions the visit's audits need before they can be listed, and marks the run as
// under way. onPreparingDone clears the mark and builds a tab that was waiting.
void PVMainView::prepareAudits()
{
    m_queue->setControl(m_transactions);
    const QList<Transaction> transactions
        = VisitAudits(m_db, m_clock, m_session.username()).preparingTransactions(m_visitNumber);
    // With nothing to prepare m_preparing stays false, so Audits and Sign & Submit can be built as
    // soon as they are tapped.
    if (transactions.isEmpty())
        return;
    m_preparing = true;
    m_prepareError.clear();
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](DatabaseTransactionManagerEvent &done) {
            // One-shot: later attachment writes end with the same event on this queue and must not
            // be taken for the end of the preparing run.
            EventTarget::removeEventListeners(
                m_queue, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this);
            onPreparingDone(done.errorEncountered(), done.errorMessage());
        });
    // Comes last because the list is the queue's control: the flag and the listener have to be in
    // place before the run can end.
    m_transactions->setItems(transactions);
}

void PVMainView::onPreparingDone(bool failed, const QString &message)
{
    m_preparing = false;
    if (failed) {
        // An empty message is replaced by the commit text, because showTab takes an empty
        // m_prepareError to mean that nothing went wrong. The error is kept until Audits or Sign &
        // Submit is shown.
        m_prepareError
            = message.isEmpty() ? QString(DatabaseTransactionManager::COMMIT_FAILED_MESSAGE) : message;
        log().error(u"prepareAudits:{0} {1}"_s, m_visitNumber, m_prepareError);
    }
    // A tab that waited for the run is built now.
    if (m_currentTab == AUDITS || m_currentTab == SIGN_SUBMIT)
        showTab(m_currentTab);
}

// Marks the tapped tab at once, before any save has ended; leaveTab puts the mark back if the save
// fails. As m_currentTab already holds the new tab by then, a repeated tap on it during the save
// is ignored.
void PVMainView::onTabTapped(int tab)
{
    if (tab == m_currentTab)
        return;
    const int left = m_currentTab;
    m_leftTab = left;
    markTab(tab);
    leaveTab(left, tab);
}

// Sets the current tab and its highlight together, without touching the bar or the bodies; those
// change in showTab.
void PVMainView::markTab(int tab)
{
    m_currentTab = tab;
    for (int i = 0; i < m_tabButtons.size(); ++i)
        m_tabButtons.at(i)->setSelected(i == tab);
}

// Decides whether the tab being left must be stored before the tapped one is shown. For example,
// going from an edited Info to Contacts marks Contacts and starts the save; success builds
// Contacts, failure marks Info again. Info's body is still there in that case, because bodies are
// taken off only in showTab.
void PVMainView::leaveTab(int left, int tapped)
{
    const auto showTapped = [this, tapped] {
        BusyIndicatorManager::showBusyIndic(text(u"Loading"_s), this);
        showTab(tapped);
    };
    // A save that failed or was refused keeps the tab that was left, with its changes.
    const auto keepLeft = [this, left] {
        markTab(left);
        m_tabChangeSave = false;
    };
    // Info goes this way even without edits: saveInfo then calls showTapped straight away.
    if (left == INFO) {
        m_tabChangeSave = true;
        saveInfo(showTapped, keepLeft);
        return;
    }
    VisitTabBody *signBody = tabBody(SIGN_SUBMIT);
    if (left == SIGN_SUBMIT && signBody && signBody->hasDataChanged()) {
        m_tabChangeSave = true;
        BusyIndicatorManager::showBusyIndic(u"Saving Signature Info..."_s, this);
        const bool started = startSave(signBody, [this, showTapped, keepLeft](bool saved) {
            BusyIndicatorManager::hideBusyIndic();
            // The body has shown its own alert for either outcome.
            if (saved)
                showTapped();
            else
                keepLeft();
        });
        // A refused start does not report through the outcome, so the overlay and the tab mark are
        // put back here.
        if (!started) {
            BusyIndicatorManager::hideBusyIndic();
            keepLeft();
        }
        return;
    }
    // Reached from Contacts and Audits, and from Sign & Submit when it has no body or no changes
    // to store.
    showTab(tapped);
}

// Stores the Info tab and then calls one of the two continuations. "Success" includes having
// nothing to store: without a body or without edits afterSuccess runs at once, inside this call.
void PVMainView::saveInfo(const std::function<void()> &afterSuccess, const std::function<void()> &keepInfo)
{
    VisitTabBody *info = tabBody(INFO);
    if (!info || !info->hasDataChanged()) {
        BusyIndicatorManager::hideBusyIndic();
        afterSuccess();
        return;
    }
    BusyIndicatorManager::showBusyIndic(u"Saving Info..."_s, this);
    const bool started = startSave(info, [this, afterSuccess, keepInfo](bool saved) {
        BusyIndicatorManager::hideBusyIndic();
        m_tabChangeSave = false;
        if (saved) {
            afterSuccess();
            return;
        }
        // The tab mark is put back before the alert appears, so the screen behind the alert
        // already shows Info as current.
        keepInfo();
        AlertManager::showAlert({.title = u"Save"_s, .message = QString(INFO_SAVE_ERROR), .host = this});
    });
    // The body refused to start, so there is no outcome to wait for. The caller's state is
    // restored here, and the error alert above is not shown.
    if (!started) {
        BusyIndicatorManager::hideBusyIndic();
        keepInfo();
    }
}

// Starts a body's save and turns its two possible events into one call of outcome. The return
// value tells whether the save was started; when it is false the caller has to take down its own
// overlay. If a body announced an error and then a success, outcome would be called once, with
// false.
bool PVMainView::startSave(VisitTabBody *body, const std::function<void(bool saved)> &outcome)
{
    // Whichever outcome comes first is the one handled; both listeners go with it.
    auto handled = std::make_shared<bool>(false);
    // The body can be deleted while its save is pending, for instance when another tab is shown,
    // so it is held weakly and tested before its listeners are removed.
    const QPointer<VisitTabBody> guarded(body);
    const auto finish = [this, guarded, handled, outcome](bool saved) {
        if (*handled)
            return;
        *handled = true;
        if (guarded) {
            EventTarget::removeEventListeners(guarded, QString(VisitTabEvents::SAVE_SUCCESSFUL), this);
            EventTarget::removeEventListeners(guarded, QString(VisitTabEvents::SAVE_ERROR), this);
        }
        outcome(saved);
    };
    // Both listeners are added before save() is called, so an outcome announced from inside save()
    // is not missed.
    EventTarget::addEventListener(
        body, QString(VisitTabEvents::SAVE_SUCCESSFUL), this, [finish](Event &) { finish(true); });
    EventTarget::addEventListener(
        body, QString(VisitTabEvents::SAVE_ERROR), this, [finish](Event &) { finish(false); });
    if (body->save())
        return true;
    *handled = true;
    // The handled mark and the removal keep a late event of a refused save from reaching outcome,
    // and keep old listeners from piling up for the next attempt.
    EventTarget::removeEventListeners(body, QString(VisitTabEvents::SAVE_SUCCESSFUL), this);
    EventTarget::removeEventListeners(body, QString(VisitTabEvents::SAVE_ERROR), this);
    return false;
}

void PVMainView::resetBar(int tab)
{
    // Every mode off first, so the tab's own mode is a change the bar rebuilds its row for.
    m_bar->removeAllElements();
    m_bar->setIncludeSaveBtn(false);
    m_bar->setIncludeAddContactBtn(false);
    m_bar->setIsSignSubmit(false);
    // Applies the "off" state before the new mode is set. When Info is shown again after a save,
    // false followed by true would otherwise end where it began.
    m_bar->validateNow();
    // Info starts with its save button disabled; the body's own enable event turns it on.
    m_bar->setIsSaveBtnEnabled(tab != INFO);
    m_bar->setIncludeSaveBtn(tab == INFO);
    m_bar->setIncludeAddContactBtn(tab == CONTACTS);
    m_bar->setIsSignSubmit(tab == SIGN_SUBMIT);
    m_bar->validateNow();
}

// Clears the body area of everything except the given tab's body. Calling it for the tab already
// shown leaves that body and its content alone.
void PVMainView::takeOffBodiesBut(int tab)
{
    for (int i = 0; i < 4; ++i) {
        if (i == tab || !m_bodies[i])
            continue;
        // Its own event may be what brought us here.
        m_bodies[i]->hide();
        m_bodies[i]->deleteLater();
        // Cleared now rather than at deletion, which waits for the event loop, so tabBody() no
        // longer hands out a body on its way out.
        m_bodies[i] = nullptr;
    }
    // The row listeners are on the screen, not on the list, so they would outlive it. Left in
    // place, they would be joined by a second set on the next visit to Audits and one tap would be
    // handled twice.
    if (tab != AUDITS && m_auditsBody) {
        for (const QLatin1StringView type : ROW_EVENTS)
            EventTarget::removeEventListeners(this, QString(type), this);
        m_auditsBody->hide();
        m_auditsBody->deleteLater();
        m_auditsBody = nullptr;
    }
}

// Makes a tab's content match its mark. It may be called again for the current tab, as after a
// save or at the end of the preparing run; a body that is already up is then kept and only the bar
// is reset.
void PVMainView::showTab(int tab)
{
    BusyIndicatorManager::hideBusyIndic();
    resetBar(tab);
    takeOffBodiesBut(tab);
    // The bar is already set and the old body gone, so the user waits on an empty tab under the
    // overlay. onPreparingDone calls showTab again if this tab is still the current one.
    if ((tab == AUDITS || tab == SIGN_SUBMIT) && m_preparing) {
        // Built when the preparing run has ended.
        BusyIndicatorManager::showBusyIndic(text(u"Loading"_s), this);
        return;
    }
    if ((tab == AUDITS || tab == SIGN_SUBMIT) && !m_prepareError.isEmpty()) {
        // Copied and cleared before the alert, so a failed preparation is reported once. The tab
        // is still built afterwards from what the database holds.
        const QString message = m_prepareError;
        m_prepareError.clear();
        AlertManager::showAlert({.title = u"Error"_s, .message = message, .host = this});
    }
    if (tab == AUDITS) {
        if (!m_auditsBody)
            loadAudits();
        return;
    }
    if (tab == SIGN_SUBMIT) {
        if (!m_bodies[SIGN_SUBMIT])
            enterSignSubmit();
        return;
    }
    if (!m_bodies[tab])
        addBody(tab);
}

// Creates a body, connects the events its tab can send and only then gives it the visit number. A
// body that loads inside setVisitNumber would otherwise announce its data before anyone listened.
void PVMainView::addBody(int tab)
{
    VisitTabBody *body = m_bodyFactory(tab);
    body->setObjectName(u"tabBody%1"_s.arg(tab));
    m_bodies[tab] = body;
    EventTarget::addEventListener(
        body, QString(VisitTabEvents::DATA_LOADED), this, [this](Event &) { onBodyLoaded(); });
    if (tab == INFO) {
        EventTarget::addEventListener(body, QString(VisitTabEvents::ENABLE_SAVE_BUTTON), this,
            [this](Event &) { m_bar->setIsSaveBtnEnabled(true); });
        EventTarget::addEventListener(body, QString(VisitTabEvents::DISABLE_SAVE_BUTTON), this,
            [this](Event &) { m_bar->setIsSaveBtnEnabled(false); });
    }
    if (tab == CONTACTS) {
        EventTarget::addEventListener(
            body, QString(VisitTabEvents::EDIT_CONTACT), this, [this](Event &event) {
                // The event bubbles up from the contact's row, so its target carries the SEQ to
                // edit. A target that is not a contact row is ignored.
                if (auto *row = qobject_cast<QTXContactsRenderer *>(event.target()))
                    openContactEditor(row->data().toMap().value(u"SEQ"_s).toString());
            });
    }
    if (tab == SIGN_SUBMIT) {
        EventTarget::addEventListener(body, QString(VisitTabEvents::OPEN_SIGNATURE_POP_VIEW), this,
            [this](Event &) { openSignaturePanel(); });
    }
    m_bodyArea->layout()->addWidget(body);
    body->setVisitNumber(m_visitNumber);
}

void PVMainView::onBodyLoaded()
{
    BusyIndicatorManager::hideBusyIndic();
    // Whatever loading has marked as changed is dropped, so leaving Info without an edit does not
    // start a save. When another tab has loaded there is no Info body and this is skipped.
    if (VisitTabBody *info = tabBody(INFO)) {
        info->setHasDataChanged(false);
        info->isDataEdited = false;
    }
}

// Builds the audit list once the preparing run is over. The rows are also kept in m_auditRows,
// because the detail and section screens are given the whole set along with the chosen audit.
void PVMainView::loadAudits()
{
    m_auditsBody = new QTXAuditsListView(m_bodyArea);
    m_auditsBody->setObjectName(u"auditsBody"_s);
    EventTarget::addEventListener(
        m_auditsBody, QString(QTXAuditsListView::DATA_LOADED), this, [this](Event &) { onBodyLoaded(); });
    EventTarget::addEventListener(
        m_auditsBody, QString(PerformVisitListRenderer::ITEM_SELECT), this, [this](Event &event) {
            auto *row = qobject_cast<PerformVisitListRenderer *>(event.target());
            if (!row || !navigator())
                return;
            navigator()->pushView(QString(ScreenNames::AUDIT_DETAIL_VIEW),
                QVariant::fromValue(AuditDetailPackage{row->data(), m_auditRows}));
        });
    // Connected before the rows are set, so there is no moment at which a row is shown but its
    // buttons go unheard.
    listenToRows();
    m_bodyArea->layout()->addWidget(m_auditsBody);
    m_auditRows = VisitAudits(m_db, m_clock, m_session.username()).auditRows(m_visitNumber);
    m_auditsBody->setAuditsData(m_auditRows);
    BusyIndicatorManager::hideBusyIndic();
}

void PVMainView::listenToRows()
{
    for (const QLatin1StringView type : ROW_EVENTS) {
        EventTarget::addEventListener(this, QString(type), this, [this](Event &event) {
            // The audit-detail and action bars send two of these types too.
            if (qobject_cast<PerformVisitListRenderer *>(event.target()))
                onRowEvent(event);
        });
    }
}

void PVMainView::onRowEvent(Event &event)
{
    // Not tested for null: listenToRows calls this only after the same cast has succeeded.
    auto *row = qobject_cast<PerformVisitListRenderer *>(event.target());
    const QString audit = row->data().value(u"AUDIT_NO"_s).toString();
    const QString &type = event.type();
    if (type == PerformVisitListRenderer::PERFORM_AUDIT) {
        PerformAuditPackage package;
        package.auditNumber = audit;
        package.relatedAudits = m_auditRows;
        pushDelayed(QString(ScreenNames::SECTION_VIEW), QVariant::fromValue(package));
    } else if (type == PerformVisitListRenderer::REVIEW_AUDIT) {
        pushDelayed(QString(ScreenNames::RA_MAIN_VIEW), QVariant::fromValue(ReviewAuditPackage{audit}));
    } else if (type == PerformVisitListRenderer::VIEW_ADD_NOTES) {
        // The panel is remembered in a member so that popView can close it and resizeEvent can
        // resize it; closePanel clears the member again.
        auto *notes = new QTXNotesPopOverView(m_db, m_clock, m_session.username());
        notes->setAuditNumber(audit);
        m_notes = notes;
        openPanel(notes);
    } else if (type == PerformVisitListRenderer::MARK_COMPLETED) {
        auto *attempted = new QTXAttemptedPopUp(m_db, m_clock, m_session.username());
        attempted->setAuditNumber(audit);
        m_attempted = attempted;
        openPanel(attempted);
    } else if (type == PerformVisitListRenderer::VIEW_ADD_ATTACHMENTS) {
        openAttachments(audit);
    } else if (type == PerformVisitListRenderer::GEN_REPORT && m_scoring.reportBuilder) {
        openReportWindow(audit);
    } else if (type == PerformVisitListRenderer::GEN_NC_FORM && m_ncFormMaker) {
        makeNCForm(audit);
    } else {
        // Reached for a report or form when no builder or maker has been supplied. A GEN_NC_FORM
        // request without a maker, for example, gives a notice titled with the button's text that
        // names the non-conformity form.
        const QAbstractButton *button = row->button(type);
        static const QHash<QString, QString> missing{
            {QString(PerformVisitListRenderer::GEN_REPORT), u"the audit report"_s},
            {QString(PerformVisitListRenderer::GEN_NC_FORM), u"the non-conformity form"_s}};
        notAvailable(button ? button->text() : type, missing.value(type));
    }
}

// Makes the form, writes it to a file and asks for a viewer. The work blocks this thread, so it is
// put off for 150 ms; the timer is tied to the screen, and if the screen goes first no form is
// made.
void PVMainView::makeNCForm(const QString &auditNumber)
{
    BusyIndicatorManager::showBusyIndic(QString(NC_FORM_BUSY), this);
    QTimer::singleShot(NC_FORM_DELAY_MS, this, [this, auditNumber] {
        const std::unique_ptr<ReportBase> form = m_ncFormMaker(m_db, auditNumber);
        if (!form) {
            log().warn(u"makeNCForm:{0} has no audit row, so no form"_s, auditNumber);
            BusyIndicatorManager::hideBusyIndic();
            return;
        }
        // Empty bytes mean the form was not made. opened then stays without a value and the form's
        // own error text is reported; otherwise writeAndOpen can replace that text with its own.
        const QByteArray bytes = form->generateNCReport(auditNumber, m_visitNumber);
        QString error = form->errorString();
        std::optional<ReportFiles::Opened> opened;
        if (!bytes.isEmpty())
            opened = ReportFiles::writeAndOpen(ReportFiles::newReportName(m_clock), bytes, &error);
        BusyIndicatorManager::hideBusyIndic();
        // A form that was not made or not written must not pass for one that was.
        if (!opened) {
            log().error(u"makeNCForm:{0}: {1}"_s, auditNumber, error);
            AlertManager::showAlert({.title = u"NC Form"_s,
                .message = u"The non-conformity form could not be made: %1"_s.arg(error),
                .host = this});
        } else if (!opened->viewerAsked) {
            // The file exists but no viewer was asked to open it, so the user is told where it is.
            // When a viewer was asked, no alert is shown.
            AlertManager::showAlert({.title = u"NC Form"_s,
                .message
                = u"The non-conformity form is saved as %1"_s.arg(QDir::toNativeSeparators(opened->path)),
                .host = this,
                .isError = false,
                .isInfo = true});
        }
    });
}

// Pushes a screen after the overlay has had time to appear. On success the overlay is left up for
// the new screen to take down, as this one does at the start of createChildren; on failure it is
// removed here.
void PVMainView::pushDelayed(const QString &screen, const QVariant &data)
{
    BusyIndicatorManager::showBusyIndic(text(u"Loading"_s), this);
    QTimer::singleShot(PUSH_DELAY_MS, this, [this, screen, data] {
        if (!navigator() || !navigator()->pushView(screen, data)) {
            log().warn(u"pushDelayed:{0} could not be opened"_s, screen);
            BusyIndicatorManager::hideBusyIndic();
        }
    });
}

// Opens the contact editor, for a new contact when seq is empty and for an existing one otherwise.
// A second request while an editor is up is dropped.
void PVMainView::openContactEditor(const QString &seq)
{
    if (m_contactEditor)
        return;
    auto *editor = new QTXAddContactPopOverView(m_db, m_clock, m_session.username());
    // A new contact has to be tied to the visit's customer, and the Contacts body is where that
    // reference is held.
    if (VisitTabBody *contacts = tabBody(CONTACTS))
        editor->setCustomerXref(contacts->customerXref());
    editor->setSalutationData(m_db.executeQuery(AuditMasterSql::GET_SALUTATIONS).toMaps());
    // A contact that cannot be read opens empty and is added as a new one.
    if (!seq.isEmpty())
        editor->setContactArr(
            m_db.executeQuery(AuditMasterSql::GET_CONTACT_INFO, {u":seq"_s}, {seq}).toMaps());
    m_contactEditor = editor;
    EventTarget::addEventListener(
        editor, QString(QTXAddContactPopOverView::CLOSE_POP), this, [this, editor](Event &) {
            closePanel(editor);
            // The list reads its contacts again, the saved one among them.
            if (VisitTabBody *contacts = tabBody(CONTACTS))
                contacts->setVisitNumber(m_visitNumber);
            BusyIndicatorManager::hideBusyIndic();
        });
    openPanel(editor);
    editor->setTitleTxt(
        seq.isEmpty() ? text(u"VisitPerformAddContact"_s) : text(u"VisitPerformEditContact"_s));
}

// The opening shared by the panels: it covers the whole screen and gets a default listener that
// closes it on request. Panels that need more on closing add their own listener before calling
// this.
void PVMainView::openPanel(QTXPopOverView *panel)
{
    panel->setSlideDuration(m_slideMs);
    panel->resize(size());
    EventTarget::addEventListener(panel, QString(VisitTabEvents::CLOSE_POP), this, [this, panel](Event &) {
        BusyIndicatorManager::hideBusyIndic();
        closePanel(panel);
    });
    panel->open(QString(QTXPopOverView::DIRECTION_RIGHT), {}, this);
}

void PVMainView::openSignaturePanel()
{
    if (m_signaturePanel)
        return;
    // The capture listener below is given priority 1 so that it runs ahead of the plain closing
    // listener that openPanel adds.
    auto *panel = new QTXSignaturePopOverView;
    m_signaturePanel = panel;
    // Before the panel is closed: the drawing goes to the tab's signature pane.
    EventTarget::addEventListener(
        panel, QString(VisitTabEvents::CLOSE_POP), this,
        [this, panel](Event &) {
            // The tab may have lost its body or have no signature pane; the drawing is then
            // dropped and the panel still closes through openPanel's listener.
            VisitTabBody *body = m_bodies[SIGN_SUBMIT];
            if (auto *pane = body ? body->findChild<VisitSignature *>() : nullptr) {
                pane->setSigData(panel->savedData());
                pane->onCaptureClose();
            }
        },
        1);
    openPanel(panel);
}

// Takes a panel out of use. Its member is cleared before it slides away, so popView passes over it
// and a new panel of the same kind can be opened meanwhile. The attachments pop-over is the
// exception: closeAttachments clears that member before calling here.
void PVMainView::closePanel(QTXPopOverView *panel)
{
    if (!panel)
        return;
    if (panel == m_signaturePanel)
        m_signaturePanel = nullptr;
    if (panel == m_notes)
        m_notes = nullptr;
    if (panel == m_contactEditor)
        m_contactEditor = nullptr;
    EventTarget::removeEventListeners(panel, QString(QTXAddContactPopOverView::CLOSE_POP), this);
    if (panel == m_attempted)
        m_attempted = nullptr;
    // Without the removal, another close request during the slide would run the whole closing a
    // second time.
    EventTarget::removeEventListeners(panel, QString(VisitTabEvents::CLOSE_POP), this);
    // Out of the screen once it has slid away, and so nobody's child any more.
    EventTarget::addEventListener(panel, QString(QTXPopOverEvent::POP_OVERVIEW_DEACTIVATED), panel,
        [panel](Event &) { panel->deleteLater(); });
    // Called after the deactivation listener is added, since that listener is what deletes the
    // panel.
    panel->close();
    panel->destroy();
}

void PVMainView::enterSignSubmit()
{
    // The checks run each time the tab is built, so a finding put right on another tab is gone on
    // return.
    m_findings = m_validators->run(m_visitNumber);
    addBody(SIGN_SUBMIT);
    BusyIndicatorManager::hideBusyIndic();
    const bool clear = m_findings.isEmpty();
    // One finding is enough to turn all three arguments false, and the alert below then lists what
    // was found. With none, all three are true and no alert appears.
    m_bar->submitBtnStatus(clear, clear, clear);
    if (!clear) {
        AlertManager::showAlert({.title = QString(PreSubmissionValidators::ALERT_TITLE),
            .message = PreSubmissionValidators::alertText(m_findings),
            .host = this});
    }
}

void PVMainView::confirmSubmit()
{
    // Only the main button leads on to submitVisit. The cancel button has a label but no handler,
    // so the visit is left as it was.
    AlertManager::showAlert({.title = u"Submit"_s,
        .message = text(u"VisitPerformSubmitConfirmExpText"_s),
        .host = this,
        .isError = false,
        .isInfo = true,
        .buttonLabel = text(u"VisitPerformSubmitConfirmButtonSubmit"_s),
        // After this alert has closed, so the next one is not closed with it.
        .buttonHandler
        = [this](AlertPopUpEvent &) { QTimer::singleShot(0, this, [this] { submitVisit(); }); },
        .showClose = false,
        .showAux = true,
        // The key is spelt so in every bundle.
        .auxLabel = text(u"VisitPErformSubmitConfirmButtonCancel"_s)});
}

void PVMainView::submitVisit()
{
    // What the auditor changed on the tab is stored first, so the submission
    // works on it; a refused or failed save keeps the tab as it is.
    VisitTabBody *body = m_bodies[SIGN_SUBMIT];
    // With nothing to store the window opens at once; otherwise it opens only from the outcome of
    // a successful save.
    if (!body || !body->hasDataChanged()) {
        openSubmitWindow();
        return;
    }
    BusyIndicatorManager::showBusyIndic(u"Saving Signature Info..."_s, this);
    startSave(body, [this](bool saved) {
        BusyIndicatorManager::hideBusyIndic();
        if (saved)
            openSubmitWindow();
    });
}

void PVMainView::openSubmitWindow()
{
    auto *window = new SubmitAuditWindow(m_db, m_clock, m_session.username());
    // The client goes with the window, after its last event.
    auto *client = new ScoreGradeReportClient(m_db, m_clock, m_scoring, window);
    window->setControl(client);
    window->setNavigator(navigator());
    // Over the navigator, not this screen: the window stays over the home
    // screen it opens, which discards this one.
    ModalPopUp::open(window, navigator() ? static_cast<QWidget *>(navigator()) : this);
    // Begun only after the client and the navigator are set and the window is on display.
    window->beginSubmit(m_visitNumber);
}

void PVMainView::openReportWindow(const QString &auditNumber)
{
    // Unlike the submission window this one is opened over the screen itself, which stays where it
    // is while a single audit is scored and reported. The client is again the window's child and
    // goes with it.
    auto *window = new ReportWaitWindow;
    auto *client = new ScoreGradeReportClient(m_db, m_clock, m_scoring, window);
    window->setControl(client);
    ModalPopUp::open(window, this);
    client->scoreAndGenerateReport(auditNumber);
}

void PVMainView::notAvailable(const QString &title, const QString &missing)
{
    showStepNotAvailable(this, title, missing, log());
}

QuestionPopOverView *PVMainView::attachmentsPopOver() const
{
    return m_attachments;
}

// Calls next once, at the next completion the queue announces, whichever transaction that run was
// for. It therefore has to be called just before the transaction is appended.
void PVMainView::whenQueueDone(std::function<void(bool failed, const QString &message)> next)
{
    // A context of its own, so the preparing run's listener is left alone.
    auto *context = new QObject(this);
    auto pending = std::make_shared<std::function<void(bool, const QString &)>>(std::move(next));
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), context,
        [context, pending](DatabaseTransactionManagerEvent &done) {
            if (!*pending)
                return;
            // Emptied before it is run: the context is deleted only later, and a second completion
            // arriving before that finds nothing to call.
            const auto run = std::exchange(*pending, nullptr);
            context->deleteLater();
            run(done.errorEncountered(), done.errorMessage());
        });
}

void PVMainView::openAttachments(const QString &auditNumber)
{
    if (m_attachments)
        return;
    // Kept for the whole time the pop-over is open: the insert, the reread after a write and the
    // log message all take the audit number from here.
    m_attachAudit = auditNumber;
    // A read without rows keeps what an earlier request found.
    const QList<QVariantMap> facility
        = m_db.executeQuery(AuditMasterSql::GET_FACILITY_PVA, {u":audit_no"_s}, {auditNumber}).toMaps();
    if (!facility.isEmpty())
        m_attachFacility = facility.first().value(u"FACILITY_CODE"_s);
    // The name is put in upper case before it is compared, so the case in which the user signed in
    // plays no part on this side.
    const QList<QVariantMap> employee
        = m_db.executeQuery(AuditMasterSql::GET_EMP_NO_PVA, {u":user"_s}, {m_session.username().toUpper()})
              .toMaps();
    if (!employee.isEmpty())
        m_attachEmployee = employee.first().value(u"EMP_NO"_s);

    auto *pop = new QuestionPopOverView(m_db,
        {.clock = &m_clock, .userName = m_session.username(), .attachments = {.fileChooser = m_fileChooser}});
    m_attachments = pop;
    pop->setShowTypeAttachments(true);
    pop->setIsForAttachments(true);
    const QList<QVariantMap> rows
        = m_db.executeQuery(AuditMasterSql::GET_ATTACHMENTS_PVA, {u":audit_no"_s}, {auditNumber}).toMaps();
    // An audit without attachments leaves the new pop-over as it was made.
    if (!rows.isEmpty())
        pop->setAttachmentsData(PerformUtil::getAttachmentVOFromObject(rows));
    EventTarget::addEventListener(pop, QString(QTXAttachmentComp::ATTACH_FILE), this,
        [this](Event &event) { attachAuditFile(qobject_cast<QTXAttachmentComp *>(event.target())); });
    EventTarget::addEventListener(pop, QString(QTXAttachmentComp::DELETE_FILE), this,
        [this](Event &event) { confirmAuditDelete(qobject_cast<QTXAttachmentComp *>(event.target())); });
    EventTarget::addEventListener(
        pop, QString(QTXAttachmentComp::CLOSE_POP_OVER), this, [this](Event &) { closeAttachments(); });
    openPanel(pop);
}

void PVMainView::attachAuditFile(QTXAttachmentComp *pane)
{
    if (!pane)
        return;
    BusyIndicatorManager::showBusyIndic(u"Saving..."_s, this);
    // Remembered because a confirmed delete goes back to the pane after the alert, when the event
    // that named it is over.
    m_attacher = pane;
    // A type, label or content that was not chosen becomes an empty value here, which leaves it to
    // check() to accept or refuse the file.
    const AuditAttachments::File file{.typeIndex = pane->typeObj,
        .typeValue = pane->typeObjLbl.value_or(QString()),
        .data = pane->attachmentData.value_or(QByteArray()),
        .fileName = pane->fileName,
        .comments = pane->commentsTxt()};
    // check() answers with the text to show the user; an empty one means the file may be stored.
    if (const QString refusal = AuditAttachments::check(file); !refusal.isEmpty()) {
        BusyIndicatorManager::hideBusyIndic();
        AlertManager::showAlert({.title = u"Error"_s, .message = refusal, .host = this});
        return;
    }
    const Transaction insert = AuditAttachments(m_clock, m_session.username())
                                   .insertTransaction({.auditNumber = m_attachAudit,
                                                          .facilityCode = m_attachFacility,
                                                          .employeeNumber = m_attachEmployee},
                                       file);
    // Registered before the append, so the end of the run cannot be missed. The list is read again
    // a fixed delay after the write, whether it succeeded or not.
    whenQueueDone([this](bool failed, const QString &message) {
        QTimer::singleShot(ATTACHMENT_REREAD_DELAY_MS, this,
            [this, failed, message] { rereadAttachments(failed, message); });
    });
    m_transactions->append(insert);
}

void PVMainView::confirmAuditDelete(QTXAttachmentComp *pane)
{
    if (!pane)
        return;
    m_attacher = pane;
    // Copied when the question is asked, so the answer applies to this file even if the pane's id
    // changes while the alert is up.
    const QString id = pane->currentDeleteID;
    AlertManager::showAlert({.title = u"Alert"_s,
        .message = u"Are you sure you want to delete?"_s,
        .host = this,
        .isError = false,
        .isInfo = true,
        .buttonLabel = u"Yes"_s,
        // After this alert has closed, so an alert of the outcome is not closed with it.
        .buttonHandler
        = [this, id](AlertPopUpEvent &) { QTimer::singleShot(0, this, [this, id] { deleteAuditFile(id); }); },
        .showClose = true,
        .closeHandler = [](AlertPopUpEvent &) { BusyIndicatorManager::hideBusyIndic(); },
        .showAux = true,
        .auxLabel = u"Cancel"_s,
        .auxHandler = [](AlertPopUpEvent &) { BusyIndicatorManager::hideBusyIndic(); }});
}

void PVMainView::deleteAuditFile(const QString &id)
{
    // No file was chosen, or its id has already been used and cleared below; nothing is queued.
    if (id.isEmpty())
        return;
    // Recorded for the server too: unrecorded, the next synchronisation would bring the file back.
    const Transaction removal = AttachmentRows(m_db, m_clock, m_session.username()).deleteTransaction(id);
    whenQueueDone([this](bool failed, const QString &message) {
        QTimer::singleShot(ATTACHMENT_REREAD_DELAY_MS, this,
            [this, failed, message] { rereadAttachments(failed, message); });
    });
    m_transactions->append(removal);
    // The pane may be gone by now, hence the test. With the id cleared, repeating the request
    // without choosing a file ends at the empty test above.
    if (m_attacher)
        m_attacher->currentDeleteID.clear();
}

// Ends both an insert and a delete. The stored rows are read after a failure too, so the list
// shows what the database really holds. Unlike on opening, an empty result is passed on: after the
// last file is deleted the list must become empty.
void PVMainView::rereadAttachments(bool failed, const QString &message)
{
    const QList<QVariantMap> rows
        = m_db.executeQuery(AuditMasterSql::GET_ATTACHMENTS_PVA, {u":audit_no"_s}, {m_attachAudit}).toMaps();
    // The pop-over stays open and shows what is stored now.
    if (m_attachments)
        m_attachments->setAttachmentsData(PerformUtil::getAttachmentVOFromObject(rows));
    BusyIndicatorManager::hideBusyIndic();
    if (failed) {
        log().error(u"attachments:the write for {0} failed: {1}"_s, m_attachAudit, message);
        AlertManager::showAlert({.title = u"Error"_s,
            .message
            = message.isEmpty() ? QString(DatabaseTransactionManager::COMMIT_FAILED_MESSAGE) : message,
            .host = this});
    }
}

// Handles a close request from the pop-over and from popView alike, going back one level at a
// time. With an image open the first request closes the viewer and the second closes the list.
void PVMainView::closeAttachments()
{
    QuestionPopOverView *pop = m_attachments;
    if (!pop)
        return;
    BusyIndicatorManager::hideBusyIndic();
    // A viewer over the list closes first; the next request closes the list.
    if (pop->isImageViewerOpen()) {
        pop->onImgaeViewerClose();
        return;
    }
    // Cleared while pop keeps the pointer for the clean-up below, so the attachments can be opened
    // again while this pop-over slides away.
    m_attachments = nullptr;
    for (QLatin1StringView type :
        {QTXAttachmentComp::ATTACH_FILE, QTXAttachmentComp::DELETE_FILE, QTXAttachmentComp::CLOSE_POP_OVER})
        EventTarget::removeEventListeners(pop, QString(type), this);
    closePanel(pop);
}

// Goes back by one layer per call. With a note and the attachments open, the first call closes the
// note, the second the attachments and the third leaves the screen.
void PVMainView::popView()
{
    // The open panels close first: the contact editor, the signature capture, the attempted one, the note.
    for (QTXPopOverView *panel : {static_cast<QTXPopOverView *>(m_contactEditor.data()),
             static_cast<QTXPopOverView *>(m_signaturePanel.data()),
             static_cast<QTXPopOverView *>(m_attempted.data()),
             static_cast<QTXPopOverView *>(m_notes.data())}) {
        if (panel) {
            closePanel(panel);
            return;
        }
    }
    // Not in the list above, because closeAttachments has an image viewer to look for and
    // listeners of its own to remove.
    if (m_attachments) {
        closeAttachments();
        return;
    }
    QTXMobileView::popView();
}

// Sets the bar at the top, the tabs at the bottom and the body between them. With a height of 600,
// a bar of 56 and a tallest tab button of 52, the strip starts at 548 and the body gets 492 from
// 56 down.
void PVMainView::place()
{
    if (!m_bar)
        return;
    const int barHeight = m_bar->sizeHint().height();
    int stripHeight = 0;
    for (QTXIconBtn *button : m_tabButtons)
        stripHeight = qMax(stripHeight, button->sizeHint().height());
    m_bar->setGeometry(0, 0, width(), barHeight);
    m_tabStrip->setGeometry(0, height() - stripHeight, width(), stripHeight);
    // Held at 0 or more, for a screen lower than the bar and the tabs together.
    m_bodyArea->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight - stripHeight));
}

void PVMainView::resizeEvent(QResizeEvent *event)
{
    QTXMobileView::resizeEvent(event);
    place();
    if (m_auditsBody)
        m_auditsBody->updateItemLayout();
    // The panels cover the screen and are in no layout, so they have to be given its new size by
    // hand, or a rotation would leave them at the old one.
    for (QTXPopOverView *panel : {static_cast<QTXPopOverView *>(m_contactEditor.data()),
             static_cast<QTXPopOverView *>(m_signaturePanel.data()),
             static_cast<QTXPopOverView *>(m_attempted.data()), static_cast<QTXPopOverView *>(m_notes.data()),
             static_cast<QTXPopOverView *>(m_attachments.data())}) {
        if (panel)
            panel->resize(size());
    }
}

} // namespace qtx

#include "moc_PVMainView.cpp"
