/*
 * Runs the screen on which one section of an audit is answered: a bar on top, a list of questions
 * below it, arrows to the neighbouring sections and panels that slide over them. createChildren
 * takes the audit package from the view's data and shows the bar, then a timer runs build, which
 * makes the list and loads the first section. m_package holds the place reached, m_sectionSeq the
 * key the questions are read by, and m_questions the row objects shared with the list's renderers,
 * so edits land in them directly. The arrows, arrow keys, navigator and search go through
 * saveRows, which queues the changed rows and moves on only if the writes went through. Writes go
 * to m_queue, and what depends on them waits in its callbacks, which check that the view still
 * exists.
 */
#include "review/widgets/PAQuestionView.h"

#include "answers/widgets/CamContainer.h"
#include "answers/widgets/QTXAnnotationControls.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "answers/widgets/QTXImageViewer.h"
#include "answers/widgets/QTXPNEntryPopUp.h"
#include "answers/widgets/QuestionPopOverView.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/QTXViewBlocker.h"
#include "database/AuditKeys.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/TransactionList.h"
#include "perform/AttachmentRows.h"
#include "perform/AuditSearchResult.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/PerformEvent.h"
#include "perform/PerformUtil.h"
#include "perform/QuestionListReads.h"
#include "perform/QuestionUtil.h"
#include "perform/SectionRepeatUtil.h"
#include "perform/SectionUtil.h"
#include "perform/panels/QTXNavPopOverView.h"
#include "perform/panels/QTXRelatedDocsPopOverView.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/events/ZorvikEvents.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"
#include "review/QuestionViewRows.h"
#include "review/QuestionViewSave.h"
#include "review/QuestionWriteQueue.h"
#include "review/widgets/PAQuestionRenderer.h"
#include "shell/AlertEvent.h"
#include "shell/QTXPopOverEvent.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QBuffer>
#include <QImageWriter>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The logger is built on the first call, so it does not depend on the order in which static
// objects of different files are set up.
const Logger &log()
{
    static const Logger logger(u"org.qtx.review.PAQuestionView"_s);
    return logger;
}

// The text is looked up at each call, so it is whatever the resource manager holds when the
// overlay is shown.
QString loading()
{
    return ResourceManager::instance().getString(u"Loading"_s);
}
} // namespace

// The initialisers read m_options and not the parameter, which has been moved from by then.
// Members are set in the order of their declaration, so m_options has to be declared ahead of
// m_save and m_panels.
PAQuestionView::PAQuestionView(Database &db, const Clock &clock, Options options, QWidget *parent)
    : QTXMobileView(parent)
    , m_db(db)
    , m_clock(clock)
    , m_options(std::move(options))
    , m_reads(std::make_unique<QuestionListReads>(db, clock))
    , m_save(std::make_unique<QuestionViewSave>(db, clock, m_options.text))
    , m_panels(*this, db,
          {.searchPanel = m_options.searchPanel,
              .panelSlideMs = m_options.panelSlideMs,
              .navigatorSectionChosen = [this] { navSectionChosen(); },
              .navigatorQuestionChosen = [this] { navQuestionChosen(); },
              .searchQuestionHit = [this] { searchQuestionHit(); },
              .searchSectionHit = [this] { searchSectionHit(); }})
{
    // Made once every member is set: a child's arrival passes the event filter.
    m_queue = new QuestionWriteQueue(db, this);
    viewAutoOrient = true;
    // Each resize starts the timer again, so a burst of them ends in a single afterResize,
    // RESIZE_DELAY_MS after the last one.
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(RESIZE_DELAY_MS);
    connect(&m_resizeTimer, &QTimer::timeout, this, &PAQuestionView::afterResize);
}

// Defined here because destroying the objects behind m_reads and m_save needs their complete
// types.
PAQuestionView::~PAQuestionView() = default;

// Gives null when no question panel is open; qobject_cast takes a null pointer, so callers need
// only test the result.
QuestionPopOverView *PAQuestionView::questionPanel() const
{
    return qobject_cast<QuestionPopOverView *>(m_questionPanel.data());
}

// First of two building stages. Here only the bar is made, and the list, arrows and blocker follow
// in build, so members such as m_list and m_prev stay unset until then.
void PAQuestionView::createChildren()
{
    BusyIndicatorManager::showBusyIndic(loading(), this);
    // Asking a variant of another type for the package would give a default one with empty keys,
    // so the type is checked first. The pop waits for the next turn of the event loop because the
    // view is still being created here.
    if (data().metaType() != QMetaType::fromType<PerformAuditPackage>()) {
        log().warn(u"createChildren:pushed without an audit package"_s);
        QTimer::singleShot(0, this, [this] {
            BusyIndicatorManager::hideBusyIndic();
            if (navigator())
                navigator()->popView();
        });
        return;
    }
    // A working copy: changes to it reach the view's data only through keepPackage.
    m_package = data().value<PerformAuditPackage>();
    // The answer drop-downs' menus open over the whole screen and go when closed.
    new MobileMenuHost(this, {.removeOnRequest = true});

    // The group lays out bar and list in a column. The blocker and arrows made later are children
    // of the view itself, so place has to position them by hand.
    m_group = new QWidget(this);
    auto *column = new QVBoxLayout(m_group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new QTXActionBar(m_group);
    m_bar->setIncludePullMenu(true);
    // Without a search panel in the options the button would have nothing to open.
    m_bar->setIsSearchIncluded(bool(m_options.searchPanel));
    m_bar->setIncludeBreadcrumb(true);
    m_bar->setIncludeNABtn(true);
    m_bar->setIncludeSaveBtn(true);
    m_bar->setIncludeDocBtn(true);
    m_bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The filter is there for the bar's resizes: blocker and arrows start at its lower edge and
    // must follow it.
    m_bar->installEventFilter(this);
    column->addWidget(m_bar);
    // Ties a bar event to a handler that needs nothing from the event.
    const auto on = [this](QLatin1StringView type, void (PAQuestionView::*handler)()) {
        EventTarget::addEventListener(
            m_bar, QString(type), this, [this, handler](Event &) { (this->*handler)(); });
    };
    on(ZorvikEvents::OPEN_PULL_MENU, &PAQuestionView::openNavigator);
    on(ZorvikEvents::CLOSE_PULL_MENU, &PAQuestionView::closeNavigator);
    on(QTXActionBar::SEARCH_DATA, &PAQuestionView::openSearch);
    on(QTXActionBar::SHOW_RELATED_DOCS, &PAQuestionView::openRelatedDocs);
    on(QTXActionBar::MARK_AS_NA, &PAQuestionView::markAsNA);
    on(QTXActionBar::REPEAT_SECTION_CLICK, &PAQuestionView::repeatSection);
    // A Save leads nowhere, so its next step only hides the overlay. m_pendingSave is what makes
    // saveRows confirm the result to the user.
    EventTarget::addEventListener(m_bar, QString(QTXActionBar::SAVE_DATA), this, [this](Event &) {
        m_pendingSave = true;
        saveRows(QString(SAVING_INFO), Follow::Slot, [] { BusyIndicatorManager::hideBusyIndic(); });
    });
    // With m_built still false this sizes the group alone.
    place();
    // The bar is drawn before the list is built.
    QTimer::singleShot(delay(BUILD_DELAY_MS), this, [this] { build(); });
}

// Second building stage, run once from the timer. The listeners are attached before data is
// loaded, so nothing the rows send during the first fill is missed. initialise must come before
// loadQuestions, as it sets the section key the questions are read by.
void PAQuestionView::build()
{
    m_list = new QTXVerticalList(m_group);
    m_list->setObjectName(u"questionList"_s);
    // Called by the list whenever it needs another row widget. Each one gets a callback into the
    // screen, so trigger writes join the same queue as the saves.
    m_list->setItemRenderer([this] {
        return new PAQuestionRenderer(
            m_db, [this](const SharedQuestionRow &row, const QString &answerSeq, std::function<void()> done) {
                runTriggerWork(row, answerSeq, std::move(done));
            });
    });
    // Rows scrolled out of view may have no widget, so whatever comes from rendererAt has to be
    // tested for null.
    m_list->setUseVirtualLayout(true);
    m_list->setFocusPolicy(Qt::StrongFocus);
    // Key presses can arrive at the list or at its viewport, so both are watched for the arrow
    // keys.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    // The stretch of 1 gives the list all the height left by the bar, whose vertical size is
    // fixed. The cast holds because createChildren gave the group a QVBoxLayout.
    static_cast<QVBoxLayout *>(m_group->layout())->addWidget(m_list, 1);
    m_list->show();
    // A finished layout pass takes the overlay down, which afterResize counts on.
    connect(m_list, &QTXVerticalList::updateComplete, this, [] { BusyIndicatorManager::hideBusyIndic(); });

    // Row events bubble up to the list, so one listener here serves rows that are made later too.
    EventTarget::addEventListener(m_list, QString(PerformEvent::ITEM_SELECTED), this,
        [this](Event &event) { selectRow(rowOf(event)); });
    EventTarget::listen<PerformEvent>(m_list, QString(PerformEvent::FETCH_ITEM_TRIGGER_QUESTIONS), this,
        [this](PerformEvent &event) { triggerRequest(event, true); });
    EventTarget::listen<PerformEvent>(m_list, QString(PerformEvent::HIDE_ITEM_TRIGGER_QUESTIONS), this,
        [this](PerformEvent &event) { triggerRequest(event, false); });
    // The row buttons that open a panel share one handler and differ only in the pane they ask
    // for.
    const auto panelRequest = [this](QLatin1StringView type, Pane pane) {
        EventTarget::addEventListener(m_list, QString(type), this, [this, pane](Event &event) {
            // The camera is heard once the screen is in use.
            if (pane == Pane::Camera && !m_cameraHeard)
                return;
            openQuestionPanel(rowOf(event), pane);
        });
    };
    panelRequest(PerformEvent::SHOW_PRE_DEFINED_NOTES, Pane::Notes);
    panelRequest(PerformEvent::SHOW_POLICY_NOTES, Pane::Policies);
    panelRequest(PerformEvent::SHOW_QUES_ATTACHMENTS, Pane::Attachments);
    panelRequest(PerformEvent::LAUNCH_DEVICE_CAMERA, Pane::Camera);
    // Here the row is the event's target, whereas the listeners above find it in the event's data.
    EventTarget::addEventListener(m_list, QString(PAQuestionRenderer::QUERY_CHECKED_PN), this,
        [this](Event &event) { countPredefinedNotes(qobject_cast<PAQuestionRenderer *>(event.target())); });

    // The blocker covers the area below the bar and leaves the bar free, so the mark can be taken
    // off again.
    m_blocker = new QTXViewBlocker(this);
    m_blocker->setObjectName(u"naBlocker"_s);
    m_blocker->setBlockerText(QString(NA_TEXT));
    m_blocker->hide();
    // The one string serves as object name and style name. The buttons start hidden and
    // updateArrows decides which of them show.
    const auto arrow = [this](const QString &style) {
        auto *button = new QTXIconBtn(this);
        button->setObjectName(style);
        button->setStyleName(style);
        button->setShowIcon(true);
        button->setShowLabel(false);
        button->hide();
        return button;
    };
    m_prev = arrow(u"prevIcon"_s);
    m_next = arrow(u"nextIcon"_s);
    // Taps pass true and move after a short delay under an overlay; the arrow keys pass false and
    // save at once.
    connect(m_prev, &QTXIconBtn::tapped, this, [this] { moveBy(-1, true); });
    connect(m_next, &QTXIconBtn::tapped, this, [this] { moveBy(1, true); });
    // Must be set before place, which otherwise returns before it reaches the blocker and arrows.
    m_built = true;
    place();

    initialise();
    loadQuestions();
    m_isListPopulated = true;
    m_cameraHeard = true;
    m_list->setFocus();
    BusyIndicatorManager::hideBusyIndic();
}

// Gives null for an event that is not a PerformEvent or that carries something other than a
// renderer. selectRow and openQuestionPanel test for that, so the listeners can pass the result
// straight on.
PAQuestionRenderer *PAQuestionView::rowOf(Event &event)
{
    if (auto *perform = dynamic_cast<PerformEvent *>(&event))
        return qobject_cast<PAQuestionRenderer *>(perform->data());
    return nullptr;
}

// Gives the widgets that exist right now, in question order. With a list that reuses rows this can
// be fewer than there are questions.
QList<PAQuestionRenderer *> PAQuestionView::rows() const
{
    QList<PAQuestionRenderer *> shown;
    if (!m_list)
        return shown;
    for (int i = 0; i < m_questions.size(); ++i)
        if (auto *row = qobject_cast<PAQuestionRenderer *>(m_list->rendererAt(i)))
            shown.append(row);
    return shown;
}

// Goes from the question to its widget by position. The result is null if the question has left
// the list, if it has no widget at the moment or if the list is not built yet.
PAQuestionRenderer *PAQuestionView::rendererFor(const SharedQuestionRow &row) const
{
    const int index = int(m_questions.indexOf(row));
    return index >= 0 && m_list ? qobject_cast<PAQuestionRenderer *>(m_list->rendererAt(index)) : nullptr;
}

// Can be called at any stage: before createChildren has made the group it does nothing, and before
// build it sizes the group only.
void PAQuestionView::place()
{
    if (!m_group)
        return;
    m_group->setGeometry(rect());
    if (!m_built)
        return;
    // Forces pending layout work through now, as the bar's geometry read next could otherwise
    // still be the old one.
    m_group->layout()->activate();
    // QRect::bottom is the last row inside the rectangle, hence the 1: a bar at 0 with a height of
    // 60 has its bottom at 59, and the content starts at 60.
    const int barHeight = m_bar->geometry().bottom() + 1;
    // The lower bound keeps the height from going negative when the view is shorter than the bar.
    m_blocker->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight));
    // A factor of zero or below would give the arrows no size, so 1 is used instead.
    const double scale
        = StyleRegistry::instance().scaleFactor() > 0 ? StyleRegistry::instance().scaleFactor() : 1;
    for (QTXIconBtn *button : {m_prev, m_next}) {
        // With a scale of 2 each arrow is 100 wide and reaches 16 past its edge: in a view 800
        // wide, previous starts at -16 and next at 716. Vertically they are centred below the bar:
        // at scale 1, with a view 660 high and a bar of 60, the top is 60 + (660 - 60 - 50) / 2 =
        // 335.
        const int side = qRound(50 * scale);
        const int beyond = qRound(8 * scale);
        const int x = button == m_prev ? -beyond : width() - side + beyond;
        // Previous stands where a line starts, next where it ends; their icons turn with the direction.
        Placement::setGeometry(button, x, barHeight + (height() - barHeight - side) / 2, side, side);
        // Keeps the arrows above the blocker, which covers the same area, so a section marked as
        // not applicable can still be left.
        button->raise();
    }
}

// An empty title is ignored and the one shown before stays.
void PAQuestionView::setScreenTitle(const QString &title)
{
    if (title.isEmpty())
        return;
    m_title = title;
    setTitle(title);
}

// Needs the audit type, so there is no title until initialise has read one. The section name comes
// from the package and must be set there before the call.
void PAQuestionView::applyTitle()
{
    if (m_auditType.isEmpty())
        return;
    setScreenTitle(m_auditNumber + u" - "_s + m_auditType + u" - "_s + m_package.currentSectionName);
}

// Brings the screen in line with the section the package names. enterSection and repeatSection
// therefore set the package's key, index and name before calling it.
void PAQuestionView::initialise()
{
    m_auditNumber = m_package.auditNumber;
    m_bar->setAuditNum(m_auditNumber);
    if (const std::optional<QString> type = m_reads->auditType(m_auditNumber); type && !type->isEmpty()) {
        m_auditType = *type;
        applyTitle();
    }
    // Sections are held by QPointer and turn null once destroyed, so the list counts as present
    // only if at least one entry is still alive. Otherwise all of them are read again from the
    // database.
    const bool haveSections = std::any_of(m_package.sections.cbegin(), m_package.sections.cend(),
        [](const QPointer<Section> &s) { return !s.isNull(); });
    if (!haveSections) {
        const QList<QVariantMap> rows = m_db.executeQuery(AuditMasterSql::QUERY_INITIALIZE,
                                                {AuditMasterSql::PARAMETER}, {m_auditNumber})
                                            .toMaps();
        m_package.adoptSections(SectionUtil(m_db).processAuditElements(rows, m_auditNumber, true, false));
        // The new list may order things differently, so the index is looked up again by key; a
        // negative result falls back to 0, the first section.
        m_package.currentSectionIndex
            = qMax(0, SectionUtil::getSectionIndexBySEQ(m_package.sections, m_package.currentSectionSeq));
    }
    m_sectionSeq = m_package.currentSectionSeq;
    // An empty key leaves the earlier target as it was.
    if (!m_package.goToSpecificQuestion.isEmpty())
        m_goToSeq = m_package.goToSpecificQuestion;
    applySectionOptions();
}

// Reads by m_sectionSeq, so that must be set first. A section without stored options gets neither
// button.
void PAQuestionView::applySectionOptions()
{
    const std::optional<QuestionListReads::SectionOptions> options = m_reads->sectionOptions(m_sectionSeq);
    m_bar->setIncludeNABtn(options && options->naAllowed);
    m_bar->setIncludeRepeatBtn(options && options->repeatable);
}

// Replaces the row objects with fresh ones, and edits not yet saved in the old ones go with them.
// That is why the arrows, navigator and search reach it through saveRows.
void PAQuestionView::loadQuestions()
{
    const QList<QVariantMap> rows = m_reads->sectionRows(m_sectionSeq);
    // A section with no questions closes the screen. The pop is left to the event loop so that the
    // caller can finish on a view that still stands.
    if (rows.isEmpty()) {
        log().info(u"loadQuestions:section {0} has no questions"_s, m_sectionSeq);
        QTimer::singleShot(0, this, [this] {
            BusyIndicatorManager::hideBusyIndic();
            if (navigator())
                navigator()->popView();
        });
        return;
    }
    m_questions = sharedRows(rows);
    // The current row belonged to the list just replaced. Keeping it would leave panels and text
    // controls tied to a question no longer shown.
    m_current.reset();
    // A negative index means there is nothing to scroll to.
    const int target = QuestionViewRows::scrollTarget(m_questions, m_package.currentQuestionIndex, m_goToSeq);
    m_hasScrollTarget = target >= 0;
    // The row itself is kept and not its index, since trigger questions shown or hidden above it
    // shift the positions.
    m_scrollTarget = m_hasScrollTarget ? m_questions.at(target) : SharedQuestionRow();
    fillList();
}

// Hands m_questions to the list and refreshes what depends on the section. It runs after a load
// and also after trigger questions come or go. The items wrap the shared rows, so the list works
// on the same objects the save reads.
void PAQuestionView::fillList()
{
    QVariantList items;
    items.reserve(m_questions.size());
    for (const SharedQuestionRow &row : std::as_const(m_questions))
        items.append(QVariant::fromValue(row));
    m_list->setDataProvider(items);
    m_list->itemsUpdated();
    if (m_hasScrollTarget) {
        // The timer gets its own copy because m_scrollTarget may be replaced before it fires.
        const SharedQuestionRow target = m_scrollTarget;
        QTimer::singleShot(delay(SCROLL_DELAY_MS), this, [this, target] {
            // The position is looked up only now, as the list may have changed during the delay.
            // If the row is gone the scroll is dropped, but the target is cleared all the same.
            const int index = int(m_questions.indexOf(target));
            if (index >= 0)
                m_list->ensureIndexIsVisible(index);
            BusyIndicatorManager::hideBusyIndic();
            m_hasScrollTarget = false;
            m_scrollTarget.reset();
        });
    }
    updateArrows();
    applyNAState();
    keepPackage();
    BusyIndicatorManager::hideBusyIndic();
}

void PAQuestionView::keepPackage()
{
    // The screen built again after a covering screen takes up the section reached.
    setData(QVariant::fromValue(m_package));
}

// With five sections, index 0 hides previous and index 4 hides next. With no sections at all both
// are hidden, since 0 is not below -1.
void PAQuestionView::updateArrows()
{
    const int index = m_package.currentSectionIndex;
    m_prev->setVisible(index > 0);
    m_next->setVisible(index < m_package.sections.size() - 1);
    place();
}

// Shows what is stored, so markAsNA also uses it to undo a failed change. Without a stored state,
// blocker and toggle stay as they are.
void PAQuestionView::applyNAState()
{
    const std::optional<bool> blocked = m_reads->isBlocked(m_package.currentSectionSeq);
    if (!blocked)
        return;
    m_blocker->setVisible(*blocked);
    m_bar->setIsNASelected(*blocked);
    place();
}

// An empty optional means there is nothing to queue. The error messages of m_save then tell why:
// with messages the rows were refused, without them there was nothing to write.
std::optional<QList<Transaction>> PAQuestionView::commitContentNew()
{
    return m_save->commitContentNew(m_questions, m_package.relatedAudits);
}

void PAQuestionView::showWriteError(const QString &message)
{
    AlertManager::showAlert({.title = QString(ERROR_TITLE), .message = message, .host = this});
}

// Saves the edited rows and runs next only if nothing stands in the way. Refused rows show their
// messages and next is dropped; with nothing to write next runs at once, before this returns;
// otherwise it waits for the queue and is dropped if the writes fail. A caller must therefore not
// count on next having run, or on it running later.
void PAQuestionView::saveRows(const QString &busyText, Follow follow, std::function<void()> next)
{
    BusyIndicatorManager::showBusyIndic(busyText, this);
    const std::optional<QList<Transaction>> transactions = commitContentNew();
    if (!transactions) {
        BusyIndicatorManager::hideBusyIndic();
        // The user stays on the section to correct the answers, so next must not run here.
        if (!m_save->errorMessages().isEmpty()) {
            AlertManager::showAlerts(
                m_save->errorMessages(), {.title = QString(ERROR_TITLE), .host = this, .isError = true});
            return;
        }
        next();
        return;
    }
    // Takes the flag and clears it in one step, so a save made later for a move is not confirmed
    // as well. The failure branch below puts it back.
    const bool confirm = std::exchange(m_pendingSave, false);
    // Shared by the two callbacks below, which outlive this call: the first writes the outcome and
    // the second reads it.
    auto failed = std::make_shared<bool>(false);
    // Turns null if the view is destroyed before the queue gets to the callbacks.
    const QPointer<PAQuestionView> self(this);
    // The save's own outcome follows its own writes, whoever holds the slot.
    m_queue->add(*transactions);
    // Registered ahead of the next step because that step reads the outcome stored here; in the
    // other order it would still find false after a failure.
    m_queue->afterDrain([self, confirm, failed](bool error, const QString &message) {
        if (!self)
            return;
        BusyIndicatorManager::hideBusyIndic();
        *failed = error;
        if (error) {
            log().error(u"saveRows:the rows were not all saved: {0}"_s, message);
            // Nothing moves and the rows keep their edits; a Save still waits for its confirmation.
            self->m_pendingSave = self->m_pendingSave || confirm;
            self->showWriteError(message);
            return;
        }
        if (confirm)
            AlertManager::showAlert({.title = QString(SAVING),
                .message = QString(SAVE_COMPLETE),
                .host = self,
                .isError = false,
                .isSuccess = true});
    });
    // Ignores the result it is handed and goes by the outcome stored for this save.
    const QuestionWriteQueue::Action action = [self, failed, next = std::move(next)](bool, const QString &) {
        if (self && !*failed)
            next();
    };
    // Follow::Always gives the step a drain callback of its own, as used by the navigator and
    // search. The other moves put it in the queue's completion slot.
    if (follow == Follow::Always)
        m_queue->afterDrain(action);
    else
        m_queue->setCompletionAction(action);
}

// Serves the renderers' trigger callback. The writes for the picked answer are queued, and done
// runs once the queue has drained, after a failure too, so the row is not left waiting. It is
// skipped only if the view has gone by then.
void PAQuestionView::runTriggerWork(
    const SharedQuestionRow &row, const QString &answerSeq, std::function<void()> done)
{
    PerformAuditPrepper prepper(m_db, m_clock, m_options.userName ? m_options.userName() : QString());
    m_queue->add(prepper.getTrigggerQuestionTransaction(
        row->text(u"AUDIT_NO"_s), row->text(u"SEQ"_s), row->value(u"ATSQ_SEQ"_s), answerSeq));
    const QPointer<PAQuestionView> self(this);
    m_queue->afterDrain([self, done = std::move(done)](bool failed, const QString &message) {
        if (!self)
            return;
        if (failed)
            self->showWriteError(message);
        done();
    });
}

// Shows or hides the questions that hang on an answer. The work is put off so that the overlay can
// be painted first.
void PAQuestionView::triggerRequest(PerformEvent &event, bool fetch)
{
    PAQuestionRenderer *row = qobject_cast<PAQuestionRenderer *>(event.data());
    if (!row || !row->question())
        return;
    const SharedQuestionRow question = row->question();
    m_current = question;
    // The package counts questions from 1 while the list counts from 0, so the row at index 4 is
    // kept as 5.
    m_package.currentQuestionIndex = row->itemIndex() + 1;
    // fillList sets the list's data anew, and this target brings the view back to the question
    // just answered.
    m_scrollTarget = question;
    m_hasScrollTarget = true;
    BusyIndicatorManager::showBusyIndic(QString(LOADING_TRIGGERS), this);
    // Holds the question and not the renderer, because the list may have given that widget to
    // another question by the time this runs.
    QTimer::singleShot(delay(TRIGGER_DELAY_MS), this, [this, question, fetch] {
        const int index = int(m_questions.indexOf(question));
        if (index < 0) {
            BusyIndicatorManager::hideBusyIndic();
            return;
        }
        // Changes m_questions in place where loadQuestions would read the section again, so
        // answers typed but not yet saved are kept.
        if (fetch)
            QuestionViewRows::showChildren(
                m_questions, index, sharedRows(m_reads->triggerRows(question->text(u"SEQ"_s))));
        else
            QuestionViewRows::hideChildren(m_questions, index);
        fillList();
    });
}

// Makes the row the current one and gives it the text controls, taking them from the row that had
// them.
void PAQuestionView::selectRow(PAQuestionRenderer *row)
{
    if (!row || !row->question())
        return;
    // Selecting the same row again leaves its controls alone. If the previous row has scrolled
    // away there is no widget to take them from.
    if (PAQuestionRenderer *previous = rendererFor(m_current); previous && previous != row)
        previous->excludeTextControls();
    m_current = row->question();
    row->includeTextControls();
}

// Counts the notes ticked for the question: a row with an AUSQ_SEQ is chosen, one without is
// merely on offer. Five notes of which two have it give 2.
void PAQuestionView::countPredefinedNotes(PAQuestionRenderer *row)
{
    if (!row || !row->question())
        return;
    const QList<QVariantMap> notes = m_db.executeQuery(AuditMasterSql::QUERY_PREDEFINED_NOTES,
                                             {AuditMasterSql::PARAMETER}, {row->question()->text(u"SEQ"_s)})
                                         .toMaps();
    int chosen = 0;
    for (const QVariantMap &note : notes)
        if (!note.value(u"AUSQ_SEQ"_s).toString().isEmpty())
            ++chosen;
    row->setPNCount(chosen);
}

// Goes to the neighbouring section after a save. The range check matters for the arrow keys, which
// still work when the arrow button on that side is hidden.
void PAQuestionView::moveBy(int step, bool deferred)
{
    const int target = m_package.currentSectionIndex + step;
    if (target < 0 || target >= m_package.sections.size())
        return;
    // The target index is fixed at the press, so the delay and the save cannot shift it.
    const auto save = [this, target, deferred] {
        saveRows(deferred ? QString(LOADING_QUESTIONS) : loading(), Follow::Slot,
            [this, target] { enterSection(target); });
    };
    if (!deferred) {
        save();
        return;
    }
    BusyIndicatorManager::showBusyIndic(QString(LOADING_QUESTIONS), this);
    // Going back to the event loop first lets the overlay be painted before the save starts.
    QTimer::singleShot(delay(MOVE_DELAY_MS), this, save);
}

// Runs after the save, possibly much later than the press, so the range is checked again and the
// section pointer tested for null.
void PAQuestionView::enterSection(int index)
{
    const Section *section
        = index >= 0 && index < m_package.sections.size() ? m_package.sections.at(index).data() : nullptr;
    // A neighbour without questions is not entered.
    if (!section || section->questions.isEmpty()) {
        BusyIndicatorManager::hideBusyIndic();
        return;
    }
    // Name, key and index describe one section and are set together, before initialise and
    // loadQuestions read them.
    m_package.currentSectionName = section->name;
    m_package.currentSectionSeq = section->seq;
    m_package.currentSectionIndex = index;
    initialise();
    loadQuestions();
}

// Watches the bar's size and the list's arrow keys.
bool PAQuestionView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bar && event->type() == QEvent::Resize)
        place();
    // The bar is watched before the list exists, so m_list has to be tested first.
    if (m_list && (watched == m_list || watched == m_list->viewport()) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool panelOver = m_panels.isAnyOpen() || m_questionPanel;
        // With a panel open the keys keep their usual meaning, since moving would change the
        // section beneath it. Returning true below uses up the key, so the list does not act on it
        // as well.
        if (!panelOver && (key->key() == Qt::Key_Right || key->key() == Qt::Key_Left)) {
            moveBy(key->key() == Qt::Key_Right ? 1 : -1, false);
            return true;
        }
    }
    return QTXMobileView::eventFilter(watched, event);
}

// Turns the mark over. Blocker and button change at once, ahead of the write, so the screen
// answers without waiting for the queue.
void PAQuestionView::markAsNA()
{
    const bool mark = !m_bar->isNASelected();
    m_blocker->setVisible(mark);
    m_bar->setIsNASelected(mark);
    place();
    m_queue->add(m_reads->markNA(m_package.currentSectionSeq, mark));
    const QPointer<PAQuestionView> self(this);
    m_queue->afterDrain([self](bool failed, const QString &message) {
        if (!self || !failed)
            return;
        // Blocker and toggle go back to what is stored.
        self->showWriteError(message);
        self->applyNAState();
    });
}

// Copies the current section and then moves to the copy. The new key is known at once, but the
// copy can be read only after its writes are through, so the rest happens in the drain callback.
void PAQuestionView::repeatSection()
{
    SectionRepeatUtil repeat(m_db, m_options.userName ? m_options.userName() : QString());
    // Makes the copying use the screen's own queue, so the drain callback below also covers its
    // writes.
    repeat.transactionFeeder = m_queue->list();
    const QString from = m_package.currentSectionSeq;
    const QString copied = repeat.repeatSection(from, m_auditNumber);
    const QPointer<PAQuestionView> self(this);
    m_queue->afterDrain([self, copied, from](bool failed, const QString &message) {
        if (!self)
            return;
        if (failed) {
            log().error(u"repeatSection:the copy of {0} failed: {1}"_s, from, message);
            self->showWriteError(message);
            return;
        }
        PerformAuditPackage &package = self->m_package;
        const QList<QVariantMap> rows = self->m_db
                                            .executeQuery(AuditMasterSql::QUERY_INITIALIZE,
                                                {AuditMasterSql::PARAMETER}, {self->m_auditNumber})
                                            .toMaps();
        package.adoptSections(
            SectionUtil(self->m_db)
                .processAuditElements(rows, self->m_auditNumber, true, false, {}, false, true));
        // The copy by its key, or, for a folded table section, the row that folds it.
        int index = -1;
        // Looks for the exact key, ignoring case. Both loops stop at the first match, and the
        // second starts only if this one found nothing, so an exact match takes precedence over a
        // section that merely shares the template.
        for (int i = 0; i < package.sections.size() && index == -1; ++i)
            if (package.sections.at(i)
                && package.sections.at(i)->seq.compare(copied, Qt::CaseInsensitive) == 0)
                index = i;
        const QString templateSection = AuditKeys::parseSectionKey(copied).templateSection;
        for (int i = 0; i < package.sections.size() && index == -1; ++i)
            if (package.sections.at(i)
                && AuditKeys::parseSectionKey(package.sections.at(i)->seq).templateSection == templateSection)
                index = i;
        // The screen stays on the section it shows.
        if (index == -1) {
            log().warn(u"repeatSection:the copy {0} is not among the sections"_s, copied);
            return;
        }
        package.currentSectionIndex = index;
        package.currentSectionSeq = copied;
        package.currentSectionName = package.sections.at(index)->name;
        // The package now has the copy's own key, even where index and name came from the row that
        // folds it, so the questions loaded are those of the copy.
        self->initialise();
        self->loadQuestions();
    });
}

void PAQuestionView::openNavigator()
{
    BusyIndicatorManager::showBusyIndic(loading(), this);
    QTimer::singleShot(delay(MOVE_DELAY_MS), this, [this] {
        // The panel starts at the bar's lower edge, given in the view's coordinates: for a bar at
        // the top with a height of 60 that is 60.
        m_panels.openNavigator(
            m_navigatorIndex, m_auditNumber, m_bar->mapTo(this, QPoint(0, m_bar->height())).y());
    });
}

// Also resets the bar's menu button, which would otherwise still show as open.
void PAQuestionView::closeNavigator()
{
    m_panels.closeNavigator();
    m_bar->setIsPMOpen(false);
}

// Moves to the section picked in the navigator. The choice is copied out of the panel first,
// because the move happens only after the save and a delay, when the panel may have changed.
void PAQuestionView::navSectionChosen()
{
    QTXNavPopOverView *nav = navigatorPanel();
    if (!nav)
        return;
    const int chosenIndex = nav->tempSectionIndex;
    const QPointer<Section> chosen = nav->currentSectionData;
    saveRows(loading(), Follow::Always, [this, chosenIndex, chosen] {
        BusyIndicatorManager::showBusyIndic(loading(), this);
        QTimer::singleShot(delay(MOVE_DELAY_MS), this, [this, chosenIndex, chosen] {
            BusyIndicatorManager::hideBusyIndic();
            // The section may have been destroyed during the save; then only the navigator closes.
            if (chosen) {
                m_package.currentSectionIndex = chosenIndex;
                m_navigatorIndex = chosenIndex;
                m_sectionSeq = chosen->seq;
                // A section may carry an audit number of its own; if it has none, the screen's
                // number applies.
                m_package.auditNumber = chosen->auditNumber.isEmpty() ? m_auditNumber : chosen->auditNumber;
                m_package.currentSectionSeq = chosen->seq;
                m_package.currentSectionName = chosen->name;
                // Reads by m_sectionSeq, which is why that is set above.
                applySectionOptions();
                loadQuestions();
                applyTitle();
            }
            closeNavigator();
        });
    });
}

// Like navSectionChosen, but it also carries the question picked, so that the list can scroll to
// it.
void PAQuestionView::navQuestionChosen()
{
    QTXNavPopOverView *nav = navigatorPanel();
    if (!nav)
        return;
    const int chosenIndex = nav->tempSectionIndex;
    const int questionIndex = nav->tempQuesIndex;
    const QPointer<Section> chosen = nav->currentSectionData;
    saveRows(loading(), Follow::Always, [this, chosenIndex, questionIndex, chosen] {
        BusyIndicatorManager::showBusyIndic(loading(), this);
        QTimer::singleShot(delay(MOVE_DELAY_MS), this, [this, chosenIndex, questionIndex, chosen] {
            BusyIndicatorManager::hideBusyIndic();
            if (chosen) {
                m_package.currentSectionIndex = chosenIndex;
                m_navigatorIndex = chosenIndex;
                m_sectionSeq = chosen->seq;
                m_package.currentSectionName = chosen->name;
                if (!chosen->auditNumber.isEmpty())
                    m_package.auditNumber = chosen->auditNumber;
                applyTitle();
                const QList<QVariantMap> top = m_reads->topLevelRows(chosen->seq);
                if (!top.isEmpty()) {
                    // Audit number and section key are taken from the first top-level row, so they
                    // match the questions as stored.
                    m_package.auditNumber = top.first().value(u"AUDIT_NO"_s).toString();
                    m_package.currentSectionSeq = top.first().value(u"AUS_SEQ"_s).toString();
                    // The navigator's index counts from 0 and the package from 1: the third
                    // question comes in as 2 and is kept as 3.
                    m_package.currentQuestionIndex = questionIndex + 1;
                    applySectionOptions();
                    loadQuestions();
                }
            }
            closeNavigator();
        });
    });
}

void PAQuestionView::openSearch()
{
    m_panels.openSearch(m_auditNumber);
}

// The bar keeps a style of its own for an open search, so closing the panel alone would leave it
// set.
void PAQuestionView::closeSearch()
{
    m_panels.closeSearch();
    m_bar->resetSearchStyle();
}

// Moves to the question found by the search. The hit is read before closeSearch takes the panel
// away, and the callback keeps its own copy.
void PAQuestionView::searchQuestionHit()
{
    const AuditSearchResult hit = AuditSearchResult::of(m_panels.search());
    closeSearch();
    saveRows(loading(), Follow::Always, [this, hit] {
        // The question is read again because it may have gone since it was found. In that case the
        // screen stays where it is.
        const std::optional<QVariantMap> question = m_reads->questionRow(hit.seq);
        if (!question) {
            log().info(u"searchQuestionHit:question {0} is no longer there"_s, hit.seq);
            BusyIndicatorManager::hideBusyIndic();
            return;
        }
        m_package.auditNumber = question->value(u"AUDIT_NO"_s).toString();
        m_package.currentSectionSeq = question->value(u"AUS_SEQ"_s).toString();
        m_package.currentSectionIndex
            = qMax(0, SectionUtil::getSectionIndexBySEQ(m_package.sections, m_package.currentSectionSeq));
        m_sectionSeq = m_package.currentSectionSeq;
        setScreenTitle(hit.auxText);
        // Looked up in the same section rows that loadQuestions is about to read, so the position
        // fits the list. m_sectionSeq has to be set by now.
        m_package.currentQuestionIndex
            = QuestionUtil::getQuestionIndexBySEQ(m_reads->sectionRows(m_sectionSeq), hit.seq);
        applySectionOptions();
        loadQuestions();
        BusyIndicatorManager::hideBusyIndic();
    });
}

// Moves to a section found by the search. The title is the text of the hit and not the one
// applyTitle puts together.
void PAQuestionView::searchSectionHit()
{
    const AuditSearchResult hit = AuditSearchResult::of(m_panels.search());
    closeSearch();
    saveRows(loading(), Follow::Always, [this, hit] {
        // Calling first on an empty list is not allowed, so the audit number stays as it was when
        // there are no rows.
        if (!m_questions.isEmpty())
            m_package.auditNumber = m_questions.first()->text(u"AUDIT_NO"_s);
        m_package.currentSectionSeq = hit.seq;
        m_sectionSeq = hit.seq;
        m_package.currentSectionIndex
            = qMax(0, SectionUtil::getSectionIndexBySEQ(m_package.sections, hit.seq));
        setScreenTitle(hit.text);
        applySectionOptions();
        loadQuestions();
        BusyIndicatorManager::hideBusyIndic();
    });
}

void PAQuestionView::openRelatedDocs()
{
    m_panels.openDocs(m_auditNumber);
}

void PAQuestionView::closeRelatedDocs()
{
    m_panels.closeDocs();
}

// The frame follows each resize at once, while the new layout of the list waits for the timer.
// Before build there is no list whose layout pass could take the overlay down again, so none is
// shown.
void PAQuestionView::resizeEvent(QResizeEvent *event)
{
    QTXMobileView::resizeEvent(event);
    place();
    if (!m_built)
        return;
    BusyIndicatorManager::showBusyIndic(loading(), this);
    m_resizeTimer.start();
}

void PAQuestionView::afterResize()
{
    // Has the layout ask the bar for its size again; place then activates that layout and reads
    // the result.
    m_bar->updateGeometry();
    place();
    // Its layout pass hides the overlay.
    m_list->invalidateLayout();
}

// Goes back by one layer at most: an open panel is closed first, and only with none open does the
// view itself leave.
void PAQuestionView::popView()
{
    BusyIndicatorManager::showBusyIndic(loading(), this);
    QuestionPopOverView *panel = questionPanel();
    if (panel && panel->isForPN()) {
        // Leaving the notes is what keeps the notes ticked.
        savePredefinedNotes();
        return;
    }
    if (panel || m_panels.isAnyOpen()) {
        // The question panel comes first, then the navigator, then the search; whatever else is
        // open can only be the related documents.
        if (panel)
            closeQuestionPanel();
        else if (m_panels.navigator())
            closeNavigator();
        else if (m_panels.search())
            closeSearch();
        else
            closeRelatedDocs();
        BusyIndicatorManager::hideBusyIndic();
        return;
    }
    // The last view on the navigator is not popped. Rows that are refused or fail to save keep the
    // screen open, because the pop is the save's next step.
    if (navigator() && navigator()->length() > 1) {
        saveRows(loading(), Follow::Slot, [this] {
            BusyIndicatorManager::hideBusyIndic();
            if (navigator())
                navigator()->popView();
        });
        return;
    }
    BusyIndicatorManager::hideBusyIndic();
}

// The queue's result is ignored here, so a failed write does not hold the user on this screen.
void PAQuestionView::onHomeClick()
{
    // Unsaved edits are dropped; what is queued is written first.
    const QPointer<PAQuestionView> self(this);
    m_queue->afterDrain([self](bool, const QString &) {
        if (self && self->navigator())
            self->navigator()->popToFirstView();
    });
}

// Opens one of the four panes for a question. A press is refused while another question panel is
// still held, so there is one at a time.
void PAQuestionView::openQuestionPanel(PAQuestionRenderer *row, Pane pane)
{
    if (!row || !row->question() || m_questionPanel)
        return;
    // Only the camera moves the text controls to the row; for the other panes it just becomes the
    // current question.
    if (pane == Pane::Camera)
        selectRow(row);
    m_current = row->question();
    // A file above the limit is refused before it is read, in the screen's words.
    QTXAttachmentComp::Options attachments = m_options.attachments;
    attachments.maxBytes = AttachmentRows::MAX_FILE_BYTES;
    attachments.sizeText = ResourceManager::instance().getString(u"AuditPerformAttachmentMessageSizeError"_s);
    auto *panel = new QuestionPopOverView(m_db,
        {.clock = &m_clock,
            .userName = m_options.userName ? m_options.userName() : QString(),
            .attachments = attachments,
            .camera = m_options.camera});
    m_questionPanel = panel;
    panel->setData(QVariant::fromValue(m_current));
    switch (pane) {
    case Pane::Notes:
        panel->setIsForPN(true);
        break;
    case Pane::Policies:
        panel->setIsForPolicy(true);
        break;
    case Pane::Attachments: {
        const QList<QVariantMap> rows
            = m_db.executeQuery(AuditMasterSql::GET_ATTACHMENT, {u":seq"_s, u":mode"_s},
                      {m_current->text(u"SEQ"_s), u"QUESTION"_s})
                  .toMaps();
        panel->setAttachmentsData(PerformUtil::getAttachmentVOFromObject(rows));
        panel->setIsForAttachments(true);
        EventTarget::addEventListener(panel, QString(QTXAttachmentComp::ATTACH_FILE), this,
            [this](Event &event) { attachFile(event); });
        EventTarget::addEventListener(panel, QString(QTXAttachmentComp::DELETE_FILE), this,
            [this](Event &event) { deleteFile(event); });
        // Goes through popView, which finds this panel open and not showing notes, and so closes
        // just the panel.
        EventTarget::addEventListener(
            panel, QString(QTXAttachmentComp::CLOSE_POP_OVER), this, [this](Event &) { popView(); });
        break;
    }
    case Pane::Camera:
        panel->setIsForCamera(true);
        EventTarget::addEventListener(panel, QString(CamContainer::ACCEPT_SNAPSHOT), this,
            [this](Event &event) { acceptSnapshot(event); });
        EventTarget::addEventListener(panel, QString(CamContainer::CANCEL_SNAPSHOT), this, [this](Event &) {
            closeQuestionPanel();
            BusyIndicatorManager::hideBusyIndic();
        });
        break;
    }
    m_panels.prepare(panel);
    // Only the notes open after a delay, under an overlay. m_questionPanel is already set, so a
    // second press in the meantime opens nothing.
    if (pane != Pane::Notes) {
        panel->open(QString(QTXPopOverView::DIRECTION_RIGHT), {}, this);
        return;
    }
    BusyIndicatorManager::showBusyIndic(QString(), this);
    // The panel may be closed before the timer fires, in which case nothing is opened.
    const QPointer<QuestionPopOverView> later(panel);
    QTimer::singleShot(delay(PANEL_DELAY_MS), this, [this, later] {
        if (later) {
            later->open(QString(QTXPopOverView::DIRECTION_RIGHT), {}, this);
        }
        BusyIndicatorManager::hideBusyIndic();
    });
}

// m_questionPanel is cleared before the panel is dismissed, so a second call returns early and a
// new panel can be opened at once. An image viewer still open on it is closed first.
void PAQuestionView::closeQuestionPanel()
{
    QuestionPopOverView *panel = questionPanel();
    if (!panel)
        return;
    m_questionPanel = nullptr;
    if (panel->isImageViewerOpen())
        panel->onImgaeViewerClose();
    SectionPanels::dismiss(panel);
}

// Shared path for attachments, photos and predefined notes: queue the write, report a failure and
// then call after with the result. after runs on failure too, so it has to check the flag if that
// matters.
void PAQuestionView::queueEvidence(const Transaction &transaction, std::function<void(bool failed)> after)
{
    m_queue->add(transaction);
    const QPointer<PAQuestionView> self(this);
    m_queue->afterDrain([self, after = std::move(after)](bool failed, const QString &message) {
        if (!self)
            return;
        if (failed) {
            log().error(u"queueEvidence:the write failed: {0}"_s, message);
            AlertManager::showAlerts({message},
                {.title = ResourceManager::instance().getString(QString(ATTACHMENT_TITLE_KEY)),
                    .host = self,
                    .isError = true});
        }
        after(failed);
    });
}

// The sender is the attachment pane inside the panel. Without a file chosen or a current question
// there is nothing to store.
void PAQuestionView::attachFile(Event &event)
{
    auto *pane = qobject_cast<QTXAttachmentComp *>(event.target());
    if (!pane || !m_current || !pane->attachmentData)
        return;
    // Name, suffix and comments are gathered here, while the panel is still open.
    const AttachmentRows::FileAttachment file{.data = *pane->attachmentData,
        .fileName = pane->fileName,
        .suffix = pane->suffix,
        .comments = pane->commentsTxt()};
    const QString title = ResourceManager::instance().getString(QString(ATTACHMENT_TITLE_KEY));
    // A refused file leaves the panel open, so the user can pick another or change the name.
    switch (AttachmentRows::checkFile(file)) {
    case AttachmentRows::FileCheck::TooLarge:
        AlertManager::showAlerts(
            {ResourceManager::instance().getString(u"AuditPerformAttachmentMessageSizeError"_s)},
            {.title = title, .host = this, .isError = true});
        return;
    case AttachmentRows::FileCheck::NameTooLong:
        AlertManager::showAlert({.title = title,
            .message
            = ResourceManager::instance().getString(u"AuditPerformAttachmentMessageAttachFilename"_s),
            .host = this,
            .isError = true});
        return;
    case AttachmentRows::FileCheck::Ok:
        break;
    }
    const AttachmentRows rows(m_db, m_clock, m_options.userName ? m_options.userName() : QString());
    // The panel closes whether or not the write worked, since queueEvidence has already shown any
    // error. The count is read from the database afterwards, so it shows what was really stored.
    queueEvidence(rows.fileTransaction(m_current->text(u"SEQ"_s), file), [this](bool) {
        QTimer::singleShot(delay(REFRESH_DELAY_MS), this, [this] { refreshAttachments(); });
        closeQuestionPanel();
    });
}

// Success is announced only when the delete went through, while the refresh and the closing happen
// either way.
void PAQuestionView::deleteFile(Event &event)
{
    auto *pane = qobject_cast<QTXAttachmentComp *>(event.target());
    if (!pane || pane->currentDeleteID.isEmpty())
        return;
    const AttachmentRows rows(m_db, m_clock, m_options.userName ? m_options.userName() : QString());
    queueEvidence(rows.deleteTransaction(pane->currentDeleteID), [this](bool failed) {
        if (!failed) {
            AlertEvent done(QString(AlertEvent::SHOW_ALERT),
                {.title = QString(FILE_OPERATION),
                    .message = QString(DELETE_SUCCESSFUL),
                    .isErrorAlert = false,
                    .isSuccessAlert = true});
            EventTarget::dispatchEvent(this, done);
        }
        QTimer::singleShot(delay(REFRESH_DELAY_MS), this, [this] { refreshAttachments(); });
        closeQuestionPanel();
    });
}

void PAQuestionView::acceptSnapshot(Event &event)
{
    auto *camera = qobject_cast<CamContainer *>(event.target());
    if (!camera || !m_current)
        return;
    // Picture and file name are taken before closeQuestionPanel, since the camera control belongs
    // to the panel being closed. Without annotation controls the name stays empty.
    const QImage picture = camera->snapShotData();
    const QString typed = camera->annControls() ? camera->annControls()->fileName() : QString();
    closeQuestionPanel();
    BusyIndicatorManager::showBusyIndic(QString(SAVING), this);
    // The picture is encoded in memory and goes into the transaction as bytes, with no temporary
    // file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // PNG loses nothing, so the quality set below changes only how hard the data is packed, not
    // how the picture looks.
    QImageWriter writer(&buffer, "png");
    // The smallest file: photos travel to the server.
    writer.setQuality(0);
    writer.write(picture);
    const AttachmentRows rows(m_db, m_clock, m_options.userName ? m_options.userName() : QString());
    queueEvidence(rows.photoTransaction(m_current->text(u"SEQ"_s), typed, png), [this](bool) {
        BusyIndicatorManager::hideBusyIndic();
        QTimer::singleShot(delay(REFRESH_DELAY_MS), this, [this] { refreshAttachments(); });
    });
}

// Runs when the notes panel is left by going back. With nothing to write it just closes the panel;
// otherwise the panel stays until the write is through.
void PAQuestionView::savePredefinedNotes()
{
    QuestionPopOverView *panel = questionPanel();
    const std::optional<QList<SqlStatement>> statements = panel ? panel->savePNs() : std::nullopt;
    if (!statements || statements->isEmpty()) {
        closeQuestionPanel();
        BusyIndicatorManager::hideBusyIndic();
        return;
    }
    // The statements go in as one transaction, so the whole set of ticks has a single outcome to
    // report.
    Transaction transaction;
    for (const SqlStatement &statement : *statements)
        transaction.addStatement(statement);
    queueEvidence(transaction, [this](bool) {
        // Counted again from the database rather than from the panel, so after a failed write the
        // button still shows what is stored.
        if (PAQuestionRenderer *row = rendererFor(m_current))
            countPredefinedNotes(row);
        closeQuestionPanel();
        BusyIndicatorManager::hideBusyIndic();
    });
}

// Brings the number of attachments up to date in the question and, if it is on screen, in its row.
// It runs from a timer after the write, so the current question may have been cleared by a load in
// between.
void PAQuestionView::refreshAttachments()
{
    BusyIndicatorManager::hideBusyIndic();
    if (!m_current)
        return;
    const QList<QVariantMap> rows
        = m_db.executeQuery(AuditMasterSql::GET_ATTACHMENTS, {u":seq"_s, u":mode"_s},
                  {m_current->text(u"SEQ"_s), u"QUESTION"_s})
              .toMaps();
    // The row keeps the count while it is scrolled out of view.
    m_current->set(u"ATTACH_COUNT"_s, QString::number(rows.size()));
    // Without a widget for the question, the count stored in the row above is all there is to
    // update.
    if (PAQuestionRenderer *row = rendererFor(m_current))
        row->updateAttachments(rows);
}

} // namespace qtx

#include "moc_PAQuestionView.cpp"
