/*
 * Shows the questions of one audit section and leads from there to other sections, to a question's
 * detail panel and to its evidence pop-overs. The audit package pushed as the view's data holds
 * the position; activate() and loadQuestions() turn it into title, bar buttons, rows and arrows,
 * and loadQuestions() stores it back. Writes go as transactions to a queue, and what must follow
 * them waits in m_whenQueueDone until the queue is done. The rows are shared objects, held by the
 * list, the detail panel and the evidence code alike, so a value set through one holder is seen by
 * the others.
 */
#include "perform/widgets/PAQuestionViewNew.h"

#include "answers/widgets/CamContainer.h"
#include "answers/widgets/QTXAnnotationControls.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/QTXViewBlocker.h"
#include "database/AuditKeys.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "database/TransactionList.h"
#include "perform/AttachmentRows.h"
#include "perform/AuditSearchResult.h"
#include "perform/PerformEvent.h"
#include "perform/PerformUtil.h"
#include "perform/QTXQuestionDetailVO.h"
#include "perform/QuestionListReads.h"
#include "perform/QuestionRows.h"
#include "perform/QuestionUtil.h"
#include "perform/SectionRepeatUtil.h"
#include "perform/SectionUtil.h"
#include "perform/panels/QTXNavPopOverView.h"
#include "perform/panels/QTXRelatedDocsPopOverView.h"
#include "perform/widgets/PAQuestionRendererNew.h"
#include "perform/widgets/QTXQuestionOptions.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/events/ZorvikEvents.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/Placement.h"
#include "shell/AlertEvent.h"
#include "shell/QTXPopOverEvent.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.perform.PAQuestionViewNew"_s);
    return logger;
}

QString loading()
{
    return ResourceManager::instance().getString(u"Loading"_s);
}

const QString LOADING_QUESTIONS = u"Please wait... Loading Questions"_s;
const QString QUESTION_SCOPE = u"QUESTION"_s;
// Only the keys are constants. text() looks the words up when a message is needed, not while these
// objects are being initialised.
const QString ATTACHMENT_TITLE_KEY = u"AuditPerformAttachmentMessageAlertTitle"_s;
const QString ATTACHMENT_SIZE_KEY = u"AuditPerformAttachmentMessageSizeError"_s;
const QString ATTACHMENT_NAME_KEY = u"AuditPerformAttachmentMessageAttachFilename"_s;
const QString NOTES_NOT_SAVED_KEY = u"AuditPerformPredefinedNotesNotSaved"_s;

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}
const QString LEAVING = u"Please wait..."_s;
} // namespace

// The panels read their settings from m_options because `options` has already been moved from.
// This needs m_options to be declared before m_panels, as members are initialised in the order of
// their declaration.
PAQuestionViewNew::PAQuestionViewNew(Database &db, const Clock &clock, Options options, QWidget *parent)
    : QTXMobileView(parent)
    , m_db(db)
    , m_clock(clock)
    , m_options(std::move(options))
    , m_reads(std::make_unique<QuestionListReads>(db, clock))
    , m_panels(*this, db,
          {.searchPanel = m_options.searchPanel,
              .panelSlideMs = m_options.panelSlideMs,
              .navigatorSectionChosen = [this] { navSectionChosen(); },
              .navigatorQuestionChosen = [this] { navQuestionChosen(); },
              .searchQuestionHit = [this] { searchQuestionHit(); },
              .searchSectionHit = [this] { searchSectionHit(); }})
{
    viewAutoOrient = true;
    // start() on a running timer begins its interval again, so a series of resizes ends in a
    // single afterResize().
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(RESIZE_DELAY_MS);
    connect(&m_resizeTimer, &QTimer::timeout, this, &PAQuestionViewNew::afterResize);
}

// Defined here, where QuestionListReads is a complete type, because the unique_ptr holding it has
// to be able to delete it.
PAQuestionViewNew::~PAQuestionViewNew() = default;

// First stage of building: the package, the write queue and the bar. The list, the blocker and the
// arrows follow in build() after a delay, so code that can run in between has to test m_built or
// the pointers.
void PAQuestionViewNew::createChildren()
{
    BusyIndicatorManager::showBusyIndic(loading(), this);
    // There is no audit to show without a package. The pop waits for the next turn of the event
    // loop, so the navigator isn't asked to remove the view while it is still making its children.
    // The members made below stay unset in this case.
    if (data().metaType() != QMetaType::fromType<PerformAuditPackage>()) {
        log().warn(u"createChildren:pushed without an audit package"_s);
        QTimer::singleShot(0, this, [this] {
            BusyIndicatorManager::hideBusyIndic();
            if (navigator())
                navigator()->popView();
        });
        return;
    }
    // The screen works on its own copy from here on; keepPackage() puts it back as the view's
    // data.
    m_package = data().value<PerformAuditPackage>();

    m_transactions = new TransactionList(this);
    m_queue = new DatabaseTransactionManager(&m_db, true, this);
    m_queue->setControl(m_transactions);
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](DatabaseTransactionManagerEvent &event) {
            // The list is emptied before its entries run. A continuation may start another write
            // and register for it, and that entry must wait for the next end of the queue instead
            // of joining the loop.
            const auto waiting = std::exchange(m_whenQueueDone, {});
            for (const auto &next : waiting)
                next(event.errorEncountered(), event.errorMessage());
        });

    m_group = new QWidget(this);
    auto *column = new QVBoxLayout(m_group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new QTXActionBar(m_group);
    m_bar->setIncludePullMenu(true);
    m_bar->setIsSearchIncluded(bool(m_options.searchPanel));
    m_bar->setIncludeBreadcrumb(true);
    m_bar->setIncludeNABtn(true);
    m_bar->setIncludeDocBtn(true);
    m_bar->setIncludeSaveBtn(false);
    m_bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The blocker and the arrows follow the bar's height, which its commits change.
    m_bar->installEventFilter(this);
    column->addWidget(m_bar);
    EventTarget::addEventListener(
        m_bar, QString(ZorvikEvents::OPEN_PULL_MENU), this, [this](Event &) { openNavigator(); });
    EventTarget::addEventListener(
        m_bar, QString(ZorvikEvents::CLOSE_PULL_MENU), this, [this](Event &) { closeNavigator(); });
    EventTarget::addEventListener(
        m_bar, QString(QTXActionBar::SEARCH_DATA), this, [this](Event &) { openSearch(); });
    EventTarget::addEventListener(
        m_bar, QString(QTXActionBar::SHOW_RELATED_DOCS), this, [this](Event &) { openRelatedDocs(); });
    EventTarget::addEventListener(
        m_bar, QString(QTXActionBar::MARK_AS_NA), this, [this](Event &) { markAsNA(); });
    EventTarget::addEventListener(
        m_bar, QString(QTXActionBar::REPEAT_SECTION_CLICK), this, [this](Event &) { repeatSection(); });
    place();
    // The bar is drawn before the list is built.
    QTimer::singleShot(BUILD_DELAY_MS, this, [this] { build(); });
}

// Second stage of building, run once the bar has had time to appear. It ends by loading the first
// section.
void PAQuestionViewNew::build()
{
    m_list = new QTXVerticalList(m_group);
    m_list->setObjectName(u"questionList"_s);
    m_list->setItemRenderer([] { return new PAQuestionRendererNew; });
    m_list->setUseVirtualLayout(true);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->installEventFilter(this);
    // Key presses are filtered on the list and on its viewport, so that eventFilter() sees the
    // arrow keys whichever of the two gets them.
    m_list->viewport()->installEventFilter(this);
    static_cast<QVBoxLayout *>(m_group->layout())->addWidget(m_list, 1);
    // Shown now, so it is laid out at its size before its rows are.
    m_list->show();
    // Each layout pass ends what a move or a resize showed the overlay for.
    connect(m_list, &QTXVerticalList::updateComplete, this, [] { BusyIndicatorManager::hideBusyIndic(); });
    EventTarget::addEventListener(
        m_list, QString(PAQuestionRendererNew::ITEM_CLICKED), this, [this](Event &event) {
            // The event bubbles up from the row that was tapped, so its target gives the row and
            // the row gives its index.
            auto *row = qobject_cast<QTXListItemRenderer *>(event.target());
            // Heard only while no panel is open.
            if (row && !m_detailPanel)
                openDetailPanel(row->itemIndex());
        });

    m_blocker = new QTXViewBlocker(this);
    m_blocker->setObjectName(u"naBlocker"_s);
    m_blocker->setBlockerText(u"Section Marked N/A"_s);
    m_blocker->hide();
    auto arrow = [this](const QString &style) {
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
    connect(m_prev, &QTXIconBtn::tapped, this, [this] { moveBy(-1, true); });
    connect(m_next, &QTXIconBtn::tapped, this, [this] { moveBy(1, true); });
    // Set before place(), which leaves the blocker and the arrows alone until this says they
    // exist.
    m_built = true;
    place();

    // activate() has to come first: it sets m_sectionSeq, the section loadQuestions() reads, and
    // the row to scroll to.
    activate();
    loadQuestions();
    m_isListPopulated = true;
    m_list->setFocus();
    BusyIndicatorManager::hideBusyIndic();
}

// Lays out the parts that no layout manages: the group over the whole screen, the blocker below
// the bar and the arrows at the sides. It does nothing before the group exists and stops after the
// group until build() has made the rest, so it may be called at any time.
void PAQuestionViewNew::place()
{
    if (!m_group)
        return;
    m_group->setGeometry(rect());
    if (!m_built)
        return;
    // Below the bar as laid out: a bar whose buttons wrap is taller than its hint.
    m_group->layout()->activate();
    // QRect::bottom() is the last row inside the rectangle, hence the 1: a bar at the top that is
    // 56 high has its bottom at 55, and the blocker starts at 56.
    const int barHeight = m_bar->geometry().bottom() + 1;
    // The screen fills the application, so its own width follows a turn at once.
    m_blocker->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight));
    // Each arrow is centred in the space below the bar. With a screen height of 600, a bar of 56
    // and a button of 40 it stands at 56 + (600 - 56 - 40) / 2 = 308.
    for (QTXIconBtn *button : {m_prev, m_next}) {
        const QSize size = button->sizeHint();
        const int x = button == m_prev ? 0 : width() - size.width();
        // Previous stands where a line starts, next where it ends; their icons turn with the direction.
        Placement::setGeometry(
            button, x, barHeight + (height() - barHeight - size.height()) / 2, size.width(), size.height());
        // Brought above the blocker, so a section marked N/A can still be left with the arrows.
        button->raise();
    }
}

// Gives null both for an index outside the list and for a section that has been deleted, so one
// test by the caller covers both.
Section *PAQuestionViewNew::sectionAt(int index) const
{
    return index >= 0 && index < m_package.sections.size() ? m_package.sections.at(index).data() : nullptr;
}

void PAQuestionViewNew::applyTitle()
{
    // The title waits until the audit type is known. It then reads like "1001 - Food - Kitchen",
    // from number, type and section name.
    if (m_auditType.isEmpty())
        return;
    setTitle(m_auditNumber + u" - "_s + m_auditType + u" - "_s + m_package.currentSectionName);
}

// Takes the audit and section from the package into the members and the bar. It loads no
// questions, so its callers follow it with loadQuestions().
void PAQuestionViewNew::activate()
{
    // The target is the row before the wanted one: a question index of 5 scrolls to row 4.
    if (!m_package.goToSpecificQuestion.isEmpty() && m_package.currentQuestionIndex != 0)
        m_scrollToIndex = m_package.currentQuestionIndex - 1;
    m_auditNumber = m_package.auditNumber;
    m_bar->setAuditNum(m_auditNumber);
    if (const std::optional<QString> type = m_reads->auditType(m_auditNumber); type && !type->isEmpty()) {
        m_auditType = *type;
        applyTitle();
    }
    const bool haveSections = std::any_of(m_package.sections.cbegin(), m_package.sections.cend(),
        [](const QPointer<Section> &s) { return !s.isNull(); });
    // The package refers to its sections through weak pointers, so a view built again may find
    // them all gone. They are then read anew, and the index is looked up from the section key,
    // which stays valid when the list is replaced.
    if (!haveSections) {
        const QList<QVariantMap> rows = m_db.executeQuery(AuditMasterSql::QUERY_INITIALIZE,
                                                {AuditMasterSql::PARAMETER}, {m_auditNumber})
                                            .toMaps();
        m_package.adoptSections(SectionUtil(m_db).processAuditElements(rows, m_auditNumber));
        m_package.currentSectionIndex
            = SectionUtil::getSectionIndexBySEQ(m_package.sections, m_package.currentSectionSeq);
    }
    m_sectionSeq = m_package.currentSectionSeq;
    if (!m_package.goToSpecificQuestion.isEmpty())
        m_scrollQuesID = m_package.goToSpecificQuestion;
    applySectionOptions();
}

// When the section's options cannot be read, both the N/A and the repeat button are left out.
void PAQuestionViewNew::applySectionOptions()
{
    const std::optional<QuestionListReads::SectionOptions> options
        = m_reads->sectionOptions(m_package.currentSectionSeq);
    m_bar->setIncludeNABtn(options && options->naAllowed);
    m_bar->setIncludeRepeatBtn(options && options->repeatable);
}

// Reads the rows of m_sectionSeq, while the arrows and the N/A state below go by the package's
// section index and key. Callers must have set all of them to the same section before calling.
void PAQuestionViewNew::loadQuestions()
{
    const QList<QVariantMap> rows = m_reads->sectionRows(m_sectionSeq);
    // A question index in the package goes before a question key. By key, a question found at
    // position 0 would give -1, which is raised to 0; one found at 7 gives 6.
    if (m_package.currentQuestionIndex > 0)
        m_scrollToIndex = m_package.currentQuestionIndex - 1;
    else if (!m_scrollQuesID.isEmpty())
        m_scrollToIndex = qMax(0, QuestionUtil::getQuestionIndexBySEQ(rows, m_scrollQuesID) - 1);
    // A section without questions is not shown: the view is popped on the next turn of the event
    // loop, after the callers of this method have returned.
    if (rows.isEmpty()) {
        log().info(u"loadQuestions:section {0} has no questions"_s, m_sectionSeq);
        QTimer::singleShot(0, this, [this] {
            BusyIndicatorManager::hideBusyIndic();
            if (navigator())
                navigator()->popView();
        });
        return;
    }
    // The list is given the very row objects kept in m_questions, so a value changed in one of
    // them needs only a redraw, not another read.
    m_questions = sharedRows(rows);
    QVariantList items;
    items.reserve(m_questions.size());
    for (const SharedQuestionRow &row : std::as_const(m_questions))
        items.append(QVariant::fromValue(row));
    m_list->setDataProvider(items);
    if (m_scrollToIndex == -1) {
        m_scrollQuesID.clear();
        m_scrollToIndex = 0;
    } else {
        // The target is copied for the timer, because m_scrollToIndex may be given another value
        // before it fires.
        const int target = m_scrollToIndex;
        QTimer::singleShot(SCROLL_DELAY_MS, this, [this, target] {
            m_list->ensureIndexIsVisible(target);
            BusyIndicatorManager::hideBusyIndic();
            m_scrollQuesID.clear();
            m_scrollToIndex = 0;
        });
    }
    updateArrows();
    applyNAState();
    keepPackage();
    BusyIndicatorManager::hideBusyIndic();
}

void PAQuestionViewNew::keepPackage()
{
    // The screen built again from its entry (after a covering screen) takes up the section reached.
    setData(QVariant::fromValue(m_package));
}

// Of three sections the first shows only the next arrow and the last only the previous one. A
// single section, or an empty list, shows neither.
void PAQuestionViewNew::updateArrows()
{
    const int index = m_package.currentSectionIndex;
    m_prev->setVisible(index > 0);
    m_next->setVisible(index < m_package.sections.size() - 1);
    place();
}

void PAQuestionViewNew::applyNAState()
{
    const std::optional<bool> blocked = m_reads->isBlocked(m_package.currentSectionSeq);
    // If the state cannot be read, the blocker and the button stay as they are instead of being
    // taken for unmarked.
    if (!blocked)
        return;
    m_blocker->setVisible(*blocked);
    m_bar->setIsNASelected(*blocked);
    place();
}

// Moves by one section in either direction and does nothing at the ends. The open question is
// saved first, and the move is its continuation, so a refused or failed save keeps the screen on
// the present section. Arrow taps are deferred, which gives the overlay time to be drawn; the
// arrow keys move as soon as the save is through.
void PAQuestionViewNew::moveBy(int step, bool deferred)
{
    const int target = m_package.currentSectionIndex + step;
    if (target < 0 || target >= m_package.sections.size())
        return;
    saveOpenQuestion([this, target, deferred] {
        BusyIndicatorManager::showBusyIndic(deferred ? LOADING_QUESTIONS : loading(), this);
        if (deferred)
            QTimer::singleShot(MOVE_DELAY_MS, this, [this, target] { enterSection(target); });
        else
            enterSection(target);
    });
}

void PAQuestionViewNew::enterSection(int index)
{
    const Section *section = sectionAt(index);
    // A neighbour without questions is not entered.
    if (!section || section->questions.isEmpty()) {
        // Takes away the overlay that moveBy() put up, since no list update will follow to do so.
        BusyIndicatorManager::hideBusyIndic();
        return;
    }
    // Name, key and index are changed together. activate() and loadQuestions() read them
    // separately, and a mixture would show one section under the name or arrows of another.
    m_package.currentSectionName = section->name;
    m_package.currentSectionSeq = section->seq;
    m_package.currentSectionIndex = index;
    activate();
    loadQuestions();
}

bool PAQuestionViewNew::eventFilter(QObject *watched, QEvent *event)
{
    // The bar can change its height without the screen being resized, so its own resize event
    // starts the layout.
    if (watched == m_bar && event->type() == QEvent::Resize)
        place();
    if (m_list && (watched == m_list || watched == m_list->viewport()) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // While a panel or the detail view is open, the left and right keys keep their usual
        // meaning and don't change the section beneath it.
        const bool panelOver = m_panels.isAnyOpen() || m_detailPanel;
        if (!panelOver && (key->key() == Qt::Key_Right || key->key() == Qt::Key_Left)) {
            moveBy(key->key() == Qt::Key_Right ? 1 : -1, false);
            // Reports the key as handled, so the list doesn't act on it as well.
            return true;
        }
    }
    return QTXMobileView::eventFilter(watched, event);
}

// Register before appending the transaction, or the queue could be done before anyone waits for
// it. All continuations waiting at that moment get the same outcome, that of the queue's run, and
// each runs once.
void PAQuestionViewNew::whenQueueDone(std::function<void(bool, const QString &)> next)
{
    m_whenQueueDone.append(std::move(next));
}

void PAQuestionViewNew::showWriteError(const QString &message)
{
    AlertManager::showAlert({.title = u"Error"_s, .message = message, .host = this});
}

// Shows the new state at once and writes it afterwards. If the write fails, applyNAState() reads
// the stored state and puts the blocker and the button back.
void PAQuestionViewNew::markAsNA()
{
    const bool mark = !m_bar->isNASelected();
    m_blocker->setVisible(mark);
    m_bar->setIsNASelected(mark);
    place();
    whenQueueDone([this](bool failed, const QString &message) {
        if (!failed)
            return;
        // Back to what is stored.
        showWriteError(message);
        applyNAState();
    });
    m_transactions->append(m_reads->markNA(m_package.currentSectionSeq, mark));
    // Makes leave() wait while the queue is still working.
    m_isSaveReqOnBack = true;
}

// Copies the current section and moves to the copy once it is stored. The statements reach the
// queue through transactionFeeder, so the code after the copy is registered before repeatSection()
// of the helper is called.
void PAQuestionViewNew::repeatSection()
{
    SectionRepeatUtil repeat(m_db, m_options.userName ? m_options.userName() : QString());
    repeat.transactionFeeder = m_transactions;
    const QString from = m_package.currentSectionSeq;
    // The key of the copy is known only when the helper returns, after the continuation has been
    // made. Both share this string, which is filled in at the end of the method.
    auto copied = std::make_shared<QString>();
    whenQueueDone([this, copied, from](bool failed, const QString &message) {
        if (failed) {
            log().error(u"repeatSection:the copy of {0} failed: {1}"_s, from, message);
            showWriteError(message);
            return;
        }
        // The section list is read again, as the copy has no entry in the one held so far.
        const QList<QVariantMap> rows = m_db.executeQuery(AuditMasterSql::QUERY_INITIALIZE,
                                                {AuditMasterSql::PARAMETER}, {m_auditNumber})
                                            .toMaps();
        m_package.adoptSections(
            SectionUtil(m_db).processAuditElements(rows, m_auditNumber, true, false, {}, false, true));
        // The copy's own row, or, for a folded table section, the row that folds it.
        const QString templateSection = AuditKeys::parseSectionKey(*copied).templateSection;
        int index = SectionUtil::getSectionIndexBySEQ(m_package.sections, *copied);
        // The index found counts only if the section there really carries the copy's key, compared
        // without regard to case. Otherwise the first section made from the same template stands
        // in for it.
        if (!sectionAt(index) || sectionAt(index)->seq.compare(*copied, Qt::CaseInsensitive) != 0) {
            index = -1;
            for (int i = 0; i < m_package.sections.size() && index == -1; ++i)
                if (sectionAt(i)
                    && AuditKeys::parseSectionKey(sectionAt(i)->seq).templateSection == templateSection)
                    index = i;
        }
        if (index == -1) {
            log().warn(u"repeatSection:the copy {0} is not among the sections"_s, *copied);
            return;
        }
        m_package.currentSectionIndex = index;
        // The key is the copy's own even when the index is that of the row folding it, so the
        // questions loaded are those of the copy.
        m_package.currentSectionSeq = *copied;
        m_package.currentSectionName = m_package.sections.at(index)->name;
        activate();
        loadQuestions();
    });
    *copied = repeat.repeatSection(from, m_auditNumber);
    m_isSaveReqOnBack = true;
}

// The navigator is opened after a short delay, which lets the overlay appear first. Its top inset
// is the lower edge of the bar in this view's coordinates: a bar at the top that is 56 high gives
// 56.
void PAQuestionViewNew::openNavigator()
{
    BusyIndicatorManager::showBusyIndic(loading(), this);
    QTimer::singleShot(MOVE_DELAY_MS, this, [this] {
        m_panels.openNavigator(
            m_package.currentSectionIndex, m_auditNumber, m_bar->mapTo(this, QPoint(0, m_bar->height())).y());
    });
}

// The bar is told as well, because the navigator also closes after a choice made in it, without a
// tap on the bar's own button.
void PAQuestionViewNew::closeNavigator()
{
    m_panels.closeNavigator();
    m_bar->setIsPMOpen(false);
}

void PAQuestionViewNew::navSectionChosen()
{
    if (!m_panels.navigator())
        return;
    BusyIndicatorManager::showBusyIndic(loading(), this);
    // The choice is read from the navigator now and only used after the delay, by when the
    // navigator may have been closed. The section is held weakly, as the list owning it may be
    // replaced meanwhile; if it is gone, only the navigator is closed.
    m_package.currentSectionIndex = m_panels.navigator()->tempSectionIndex;
    const QPointer<Section> chosen = m_panels.navigator()->currentSectionData;
    QTimer::singleShot(MOVE_DELAY_MS, this, [this, chosen] {
        BusyIndicatorManager::hideBusyIndic();
        if (chosen) {
            m_sectionSeq = chosen->seq;
            m_package.currentSectionSeq = chosen->seq;
            m_package.currentSectionName = chosen->name;
            m_package.auditNumber = chosen->auditNumber;
            applySectionOptions();
            loadQuestions();
            applyTitle();
        }
        closeNavigator();
    });
}

void PAQuestionViewNew::navQuestionChosen()
{
    if (!m_panels.navigator())
        return;
    // The move goes on by itself; the save only keeps the last answer.
    saveOpenQuestion([] {});
    BusyIndicatorManager::showBusyIndic(loading(), this);
    m_package.currentSectionIndex = m_panels.navigator()->tempSectionIndex;
    const QPointer<Section> chosen = m_panels.navigator()->currentSectionData;
    // Only the question's key is taken along. Its position is worked out later from the rows of
    // the chosen section.
    const QString questionSeq = m_panels.navigator()->currentQuestionData.value(u"SEQ"_s).toString();
    QTimer::singleShot(MOVE_DELAY_MS, this, [this, chosen, questionSeq] {
        BusyIndicatorManager::hideBusyIndic();
        if (chosen) {
            m_sectionSeq = chosen->seq;
            m_package.currentSectionName = chosen->name;
            applyTitle();
            // The audit number and section key come from the section's first top-level row. If
            // there is none, the package keeps its old keys and no questions are loaded.
            const QList<QVariantMap> top = m_reads->topLevelRows(chosen->seq);
            if (!top.isEmpty()) {
                m_package.auditNumber = top.first().value(u"AUDIT_NO"_s).toString();
                m_package.currentSectionSeq = top.first().value(u"AUS_SEQ"_s).toString();
                // Counted among all rows of the section, the same ones loadQuestions() puts in the
                // list. A question at position 7 makes it scroll to row 6.
                m_package.currentQuestionIndex
                    = QuestionUtil::getQuestionIndexBySEQ(m_reads->sectionRows(chosen->seq), questionSeq);
                applySectionOptions();
                loadQuestions();
            }
        }
        closeNavigator();
    });
}

void PAQuestionViewNew::openSearch()
{
    m_panels.openSearch(m_auditNumber);
}

void PAQuestionViewNew::closeSearch()
{
    m_panels.closeSearch();
    m_bar->resetSearchStyle();
}

void PAQuestionViewNew::searchQuestionHit()
{
    // The result has to be read before closeSearch(), which lets go of the search panel.
    const AuditSearchResult hit = AuditSearchResult::of(m_panels.search());
    closeSearch();
    BusyIndicatorManager::showBusyIndic(loading(), this);
    QTimer::singleShot(SCROLL_DELAY_MS, this, [this, hit] {
        // The question is read again by its key, since the hit may describe one that has been
        // removed since the search. In that case the section on screen stays.
        const std::optional<QVariantMap> question = m_reads->questionRow(hit.seq);
        if (!question) {
            log().info(u"searchQuestionHit:question {0} is no longer there"_s, hit.seq);
            BusyIndicatorManager::hideBusyIndic();
            return;
        }
        m_package.auditNumber = question->value(u"AUDIT_NO"_s).toString();
        m_package.currentSectionSeq = question->value(u"AUS_SEQ"_s).toString();
        m_package.currentSectionIndex
            = SectionUtil::getSectionIndexBySEQ(m_package.sections, m_package.currentSectionSeq);
        m_sectionSeq = m_package.currentSectionSeq;
        if (!hit.auxText.isEmpty()) {
            m_package.currentSectionName = hit.auxText;
            applyTitle();
        }
        // loadQuestions() falls back on this key when the index set below is 0, as it uses an
        // index only when it is greater.
        m_scrollQuesID = hit.seq;
        m_package.currentQuestionIndex
            = QuestionUtil::getQuestionIndexBySEQ(m_reads->sectionRows(m_sectionSeq), hit.seq);
        applySectionOptions();
        loadQuestions();
    });
}

// Goes to the section at once, without the delay of a question hit. For a section the hit's own
// text is the name, while a question hit carries the section name in auxText.
void PAQuestionViewNew::searchSectionHit()
{
    const AuditSearchResult hit = AuditSearchResult::of(m_panels.search());
    closeSearch();
    m_package.currentSectionSeq = hit.seq;
    m_sectionSeq = hit.seq;
    m_package.currentSectionIndex = SectionUtil::getSectionIndexBySEQ(m_package.sections, hit.seq);
    m_package.currentSectionName = hit.text;
    applyTitle();
    applySectionOptions();
    loadQuestions();
}

void PAQuestionViewNew::openRelatedDocs()
{
    m_panels.openDocs(m_auditNumber);
}

void PAQuestionViewNew::closeRelatedDocs()
{
    m_panels.closeDocs();
}

// The parts follow the new size at once, while the list is laid out again only when the size has
// settled. The overlay covers the time between.
void PAQuestionViewNew::resizeEvent(QResizeEvent *event)
{
    QTXMobileView::resizeEvent(event);
    place();
    if (!m_built)
        return;
    BusyIndicatorManager::showBusyIndic(loading(), this);
    m_resizeTimer.start();
}

void PAQuestionViewNew::afterResize()
{
    m_bar->updateGeometry();
    place();
    if (m_popOver) {
        // An open camera lays itself out again rather than starting anew.
        m_popOver->setIsResized(true);
        m_popOver->resize(m_panels.appSize());
    }
    // Its layout pass hides the overlay.
    m_list->invalidateLayout();
}

// Each call closes only the topmost thing that is open: first the evidence pop-over, then the
// detail panel, then navigator, search or documents, and at last the view itself. The first view
// of the navigator is not popped.
void PAQuestionViewNew::popView()
{
    // The evidence pop-over lies over everything else, the detail panel included.
    if (m_popOver) {
        // Going back from the predefined notes saves them; the other evidence pop-overs are closed
        // without a save.
        if (m_popOver->isForPN())
            savePredefinedNotes(true);
        else
            closeEvidencePanel();
        return;
    }
    if (m_detailPanel && !m_panels.isAnyOpen()) {
        closeDetailPanel();
        return;
    }
    BusyIndicatorManager::showBusyIndic(LEAVING, this);
    if (m_panels.navigator())
        closeNavigator();
    else if (m_panels.search())
        closeSearch();
    else if (m_panels.docs())
        closeRelatedDocs();
    else if (navigator() && navigator()->length() > 1)
        saveOpenQuestion([this] { leave(false); });
    BusyIndicatorManager::hideBusyIndic();
}

void PAQuestionViewNew::onHomeClick()
{
    saveOpenQuestion([this] { leave(true); });
}

// Goes to the first view for home and to the previous one otherwise. The navigator is asked for
// when the move is made, not when it is requested, because the view may have to wait for the queue
// in between.
void PAQuestionViewNew::leave(bool home)
{
    auto go = [this, home] {
        if (!navigator())
            return;
        if (home)
            navigator()->popToFirstView();
        else
            navigator()->popView();
    };
    // After an N/A change or a repeat the screen waits for its writes, so it can show how they ended.
    if (m_isSaveReqOnBack && m_queue && m_queue->isProcessing()) {
        // After a failed write the screen stays open, where the error is shown by the continuation
        // registered with that write.
        whenQueueDone([go](bool failed, const QString &) {
            if (!failed)
                go();
        });
        return;
    }
    go();
}

// Runs `next` in two cases only: at once when no question has been opened, or after the answer has
// been stored. If the save is refused or fails, an alert is raised and `next` is dropped, so
// moving, closing and leaving can all be passed in here and need no checks of their own.
void PAQuestionViewNew::saveOpenQuestion(std::function<void()> next)
{
    if (!m_openQuestion) {
        next();
        return;
    }
    // An answer the panel still holds has to be taken into the row first, because the save below
    // reads only the row's values.
    if (m_detailPanel)
        m_detailPanel->takePendingAnswer();
    QString message;
    const QuestionSave save(m_db, m_clock, m_options.text);
    const std::optional<Transaction> transaction
        = save.commitContentNew(m_openQuestion->values, m_package.relatedAudits, &message);
    // No transaction means the answer was refused before anything was written; the reason is in
    // `message`.
    if (!transaction) {
        BusyIndicatorManager::hideBusyIndic();
        AlertEvent refusal(QString(AlertEvent::SHOW_ALERTS), {.title = u"Error"_s, .data = {message}});
        EventTarget::dispatchEvent(this, refusal);
        return;
    }
    const QString seq = m_openQuestion->text(u"SEQ"_s);
    whenQueueDone([this, seq, next = std::move(next)](bool failed, const QString &message) {
        if (failed) {
            // The answer is not stored: nothing moves, so it is not taken for saved.
            log().error(u"saveOpenQuestion:the save of {0} failed: {1}"_s, seq, message);
            AlertEvent error(QString(AlertEvent::SHOW_ALERTS), {.title = u"Error"_s, .data = {message}});
            EventTarget::dispatchEvent(this, error);
            return;
        }
        next();
    });
    // Appended last, when the continuation is already registered and can't miss the outcome.
    m_transactions->append(*transaction);
    BusyIndicatorManager::hideBusyIndic();
}

// Opens the detail panel for one row and connects it to this screen. The row itself is handed over
// later, when the panel reports that its children exist. Stepping, trigger questions and evidence
// requests all come back as events handled below.
void PAQuestionViewNew::openDetailPanel(int index)
{
    if (index < 0 || index >= m_questions.size())
        return;
    m_currentQuesIndex = index;
    m_scrollToIndex = index;
    auto *panel = new QTXQuestionDetailViewPopOver(
        m_db, m_clock, {.text = m_options.text, .userName = m_options.userName});
    m_detailPanel = panel;
    // Its rows' menus open over the whole screen.
    new MobileMenuHost(panel);
    EventTarget::addEventListener(
        panel, QString(QTXPopOverEvent::POP_OVERVIEW_ACTIVATED), panel, [panel](Event &event) {
            // Ignores activations that come from something other than the panel, and a second one
            // of its own, so the label is added once.
            if (event.target() != panel || panel->viewActivated)
                return;
            panel->viewActivated = true;
            panel->addQuestionLabel();
        });
    EventTarget::addEventListener(
        panel, QString(QTXQuestionDetailViewPopOver::COMP_CREATED), this, [this, panel](Event &) {
            // While the panel is handling a trigger change it must not be given the parent row
            // again, which would replace the trigger question.
            if (!panel->handlingTriggerChange)
                handOver(m_currentQuesIndex);
        });
    // The panel has moved its index; until the list's save is done it stays
    // on the row it shows, so a refused or failed save leaves both as they were.
    const auto holdPanel = [this, panel] {
        // If the panel shows row 3 and has moved its index to 4, the index is set back to 3 and 4
        // is returned. After a good save handOver() sets it to 4 again. A shown row that is no
        // longer in the list leaves the index alone.
        const int target = panel->curretQuesIndex;
        const SharedQuestionRow shown = panel->detailData().questionData;
        const int at = shown ? QuestionRows::indexOfSeq(m_questions, shown->text(u"SEQ"_s)) : -1;
        if (at >= 0)
            panel->curretQuesIndex = at;
        return target;
    };
    const auto stepped = [this, panel, holdPanel](Event &) {
        // The panel saved and moved; the list saves the same row, then follows.
        const int target = holdPanel();
        saveOpenQuestion([this, panel, target] {
            // The panel may have been closed while the save was running, and perhaps another
            // opened. The captured pointer is only compared here; handOver() works on
            // m_detailPanel.
            if (panel != m_detailPanel)
                return;
            m_currentQuesIndex = target;
            handOver(m_currentQuesIndex);
        });
    };
    EventTarget::addEventListener(
        panel, QString(QTXQuestionDetailViewPopOver::FETCH_PREVIOUS_QUESTION), this, stepped);
    EventTarget::addEventListener(
        panel, QString(QTXQuestionDetailViewPopOver::FETCH_NEXT_QUESTION), this, stepped);
    EventTarget::addEventListener(panel, QString(QTXQuestionDetailViewPopOver::TRIGGER_CLICKED), this,
        [this, panel, holdPanel](Event &) {
            const int visited = holdPanel();
            saveOpenQuestion([this, panel, visited] {
                if (panel != m_detailPanel)
                    return;
                // The list's position stays on the parent, below which its trigger rows stay.
                handOver(visited);
            });
        });
    EventTarget::addEventListener(panel, QString(QTXQuestionDetailViewPopOver::ADD_TRIGGERS), this,
        [this](Event &) { refreshTriggerRows(false); });
    EventTarget::addEventListener(panel, QString(QTXQuestionDetailViewPopOver::REMOVE_TRIGGERS), this,
        [this](Event &) { refreshTriggerRows(true); });
    for (QLatin1StringView request : {PerformEvent::SHOW_POLICY_NOTES, PerformEvent::SHOW_PRE_DEFINED_NOTES,
             PerformEvent::SHOW_QUES_ATTACHMENTS, PerformEvent::LAUNCH_DEVICE_CAMERA})
        EventTarget::listen<PerformEvent>(panel, QString(request), this,
            [this, request](PerformEvent &event) { evidenceRequested(QString(request), event); });
    m_panels.prepare(panel);
    panel->open(QString(QTXPopOverView::DIRECTION_RIGHT), {}, this);
}

// Gives the panel the row at `index` and makes it the open question, the one saveOpenQuestion()
// writes from now on. An index outside the list changes nothing.
void PAQuestionViewNew::handOver(int index)
{
    QTXQuestionDetailViewPopOver *panel = m_detailPanel;
    if (!panel || index < 0 || index >= m_questions.size())
        return;
    panel->showHideBlocker(true);
    panel->initialTriggered = true;
    panel->curretQuesIndex = index;
    // For a trigger question the index differs from the list's position, so the panel keeps its
    // parent. Callers that step to a new parent must therefore set m_currentQuesIndex first.
    if (index == m_currentQuesIndex)
        panel->parentQuestionIndex = index;
    m_openQuestion = m_questions.at(index);
    panel->setDetailData({.itemIndex = index,
        .questions = m_questions,
        .viewData = m_package,
        .questionData = m_openQuestion});
}

// Replaces the trigger rows below the question shown, or removes them when `removal` is set, and
// gives the new rows to the list and the panel alike. The panel's blocker and the overlay are
// taken away even if the question is no longer in the list.
void PAQuestionViewNew::refreshTriggerRows(bool removal)
{
    QTXQuestionDetailViewPopOver *panel = m_detailPanel;
    if (!panel)
        return;
    const SharedQuestionRow shown = panel->detailData().questionData;
    // Looked up by key, because rows added or removed earlier may have shifted the question's
    // position.
    const int at = shown ? QuestionRows::indexOfSeq(m_questions, shown->text(u"SEQ"_s)) : -1;
    if (at >= 0) {
        const QList<SharedQuestionRow> children
            = removal ? QList<SharedQuestionRow>{} : panel->triggerQuestions();
        QuestionRows::replaceChildren(m_questions, at, children);
        // Trigger rows below a visited trigger row make it the anchor of what follows.
        if (!children.isEmpty() && at != m_currentQuesIndex)
            m_currentQuesIndex = at;
        panel->curretQuesIndex = at;
        m_scrollToIndex = at;
        showRows();
        panel->updateQuestions(m_questions);
    }
    panel->showHideBlocker(false);
    BusyIndicatorManager::hideBusyIndic();
}

// Hands the current row objects to the list again, without reading the database, and then scrolls
// to the row last worked on.
void PAQuestionViewNew::showRows()
{
    QVariantList items;
    items.reserve(m_questions.size());
    for (const SharedQuestionRow &row : std::as_const(m_questions))
        items.append(QVariant::fromValue(row));
    m_list->setDataProvider(items);
    // A row whose values changed in place draws them again.
    m_list->itemsUpdated();
    if (m_scrollToIndex >= 0) {
        const int target = m_scrollToIndex;
        QTimer::singleShot(SCROLL_DELAY_MS, this, [this, target] {
            if (m_list)
                m_list->ensureIndexIsVisible(target);
        });
    }
}

void PAQuestionViewNew::closeDetailPanel()
{
    if (!m_detailPanel)
        return;
    // A refused or failed save keeps the panel open.
    saveOpenQuestion([this] {
        // Fetched again when the save is done, since the panel may have gone while the queue was
        // working.
        QTXQuestionDetailViewPopOver *panel = m_detailPanel;
        if (!panel)
            return;
        showRows();
        // Cleared before the slide starts: from here on the list reacts to taps again, although
        // the old panel is still visible.
        m_detailPanel = nullptr;
        SectionPanels::dismiss(panel);
        BusyIndicatorManager::hideBusyIndic();
    });
}

// Each pop-over gets its own copy of the evidence options, with the user name as it is at this
// moment. It is given the address of the clock, which has to outlive it.
QuestionPopOverView *PAQuestionViewNew::newEvidencePanel()
{
    QuestionPopOverView::Options options = m_options.evidence;
    options.clock = &m_clock;
    options.userName = m_options.userName ? m_options.userName() : QString();
    // The pane refuses a larger file unread, in the words this screen's own check uses.
    options.attachments.maxBytes = AttachmentRows::MAX_FILE_BYTES;
    options.attachments.sizeText = text(ATTACHMENT_SIZE_KEY);
    return new QuestionPopOverView(m_db, std::move(options));
}

void PAQuestionViewNew::openEvidencePanel(QuestionPopOverView *pop)
{
    // Set before opening, so that a further request is turned away from the start of the slide.
    m_popOver = pop;
    m_panels.prepare(pop);
    pop->open(QString(QTXPopOverView::DIRECTION_RIGHT), {}, this);
}

// Opens the pop-over an options bar asks for. The question is kept in m_evidenceQuestion, where
// the later store and delete steps find it, and the bar in m_currentDataItem, so that its
// attachments can be brought up to date afterwards.
void PAQuestionViewNew::evidenceRequested(const QString &request, PerformEvent &event)
{
    auto *bar = qobject_cast<QTXQuestionOptions *>(event.data());
    // One pop-over at a time: a second tap while one opens is not a second request.
    if (!bar || !bar->data() || m_popOver || m_notesPending)
        return;
    m_currentDataItem = bar;
    m_evidenceQuestion = bar->data();
    const QVariant row = QVariant::fromValue(m_evidenceQuestion);
    if (request == PerformEvent::SHOW_POLICY_NOTES) {
        QuestionPopOverView *pop = newEvidencePanel();
        pop->setIsForPolicy(true);
        pop->setData(row);
        openEvidencePanel(pop);
    } else if (request == PerformEvent::LAUNCH_DEVICE_CAMERA) {
        QuestionPopOverView *pop = newEvidencePanel();
        pop->setIsForCamera(true);
        EventTarget::addEventListener(pop, QString(CamContainer::ACCEPT_SNAPSHOT), this,
            [this](Event &accepted) { storePhoto(qobject_cast<CamContainer *>(accepted.target())); });
        EventTarget::addEventListener(
            pop, QString(CamContainer::CANCEL_SNAPSHOT), this, [this](Event &) { cancelPhoto(); });
        openEvidencePanel(pop);
    } else if (request == PerformEvent::SHOW_QUES_ATTACHMENTS) {
        // Read at each opening, so the pane starts from what is stored and not from the count in
        // the row.
        const QList<QVariantMap> rows
            = m_db.executeQuery(AuditMasterSql::GET_ATTACHMENT, {u":seq"_s, u":mode"_s},
                      {m_evidenceQuestion->text(u"SEQ"_s), QUESTION_SCOPE})
                  .toMaps();
        QuestionPopOverView *pop = newEvidencePanel();
        pop->setData(row);
        pop->setAttachmentsData(PerformUtil::getAttachmentVOFromObject(rows));
        pop->setIsForAttachments(true);
        EventTarget::addEventListener(pop, QString(QTXAttachmentComp::ATTACH_FILE), this,
            [this](Event &attach) { attachFile(qobject_cast<QTXAttachmentComp *>(attach.target())); });
        EventTarget::addEventListener(pop, QString(QTXAttachmentComp::DELETE_FILE), this,
            [this](Event &remove) { deleteFile(qobject_cast<QTXAttachmentComp *>(remove.target())); });
        EventTarget::addEventListener(
            pop, QString(QTXAttachmentComp::CLOSE_POP_OVER), this, [this](Event &) { closeEvidencePanel(); });
        openEvidencePanel(pop);
    } else if (request == PerformEvent::SHOW_PRE_DEFINED_NOTES) {
        // Hidden only if it was visible, and the flag records that, so closeEvidencePanel() brings
        // back just what was hidden here.
        if (m_detailPanel && m_detailPanel->isVisible()) {
            m_detailPanel->hide();
            m_panelHiddenForNotes = true;
        }
        // Covers the delay before openNotesPanel(), during which m_popOver is still empty and
        // could not stop a second request.
        m_notesPending = true;
        BusyIndicatorManager::showBusyIndic(QString(), this);
        // The overlay is drawn before the checklist is read and built.
        QTimer::singleShot(NOTES_OPEN_DELAY_MS, this, [this] { openNotesPanel(); });
    }
}

void PAQuestionViewNew::openNotesPanel()
{
    // From here m_popOver takes over the guard. No other request was accepted in the meantime, so
    // m_evidenceQuestion is still the question whose notes were asked for.
    m_notesPending = false;
    QuestionPopOverView *pop = newEvidencePanel();
    pop->setIsForPN(true);
    pop->setData(QVariant::fromValue(m_evidenceQuestion));
    EventTarget::addEventListener(
        pop, QString(QuestionPopOverView::SAVE_PN), this, [this](Event &) { savePredefinedNotes(false); });
    openEvidencePanel(pop);
    BusyIndicatorManager::hideBusyIndic();
}

// Closes whichever evidence pop-over is open and brings back the detail panel. Several paths may
// lead here for the same pop-over; the pointer is cleared first, so a later call finds nothing to
// close.
void PAQuestionViewNew::closeEvidencePanel()
{
    QuestionPopOverView *pop = m_popOver;
    if (!pop)
        return;
    m_popOver = nullptr;
    m_closingNotes = false;
    if (m_panelHiddenForNotes && m_detailPanel)
        m_detailPanel->show();
    m_panelHiddenForNotes = false;
    if (pop->isForAttachments() && pop->isImageViewerOpen())
        pop->onImgaeViewerClose();
    // The notes may have changed in the pop-over, so the detail panel is told to take them up
    // again.
    if (pop->isForPN() && m_detailPanel)
        m_detailPanel->assignPNData();
    // Sliding out it is no one's any more: a late tap in it reaches nothing here.
    for (QLatin1StringView type :
        {CamContainer::ACCEPT_SNAPSHOT, CamContainer::CANCEL_SNAPSHOT, QTXAttachmentComp::ATTACH_FILE,
            QTXAttachmentComp::DELETE_FILE, QTXAttachmentComp::CLOSE_POP_OVER, QuestionPopOverView::SAVE_PN})
        EventTarget::removeEventListeners(pop, QString(type), this);
    SectionPanels::dismiss(pop);
}

// Called for the pop-over's own save, which leaves it open, and for going back, which closes it
// after a short delay without waiting for the write. A failure is therefore reported from here,
// even when the pop-over has already gone.
void PAQuestionViewNew::savePredefinedNotes(bool closing)
{
    QuestionPopOverView *pop = m_popOver;
    // Back again while the pop-over is about to close saves nothing twice.
    if (!pop || m_closingNotes)
        return;
    BusyIndicatorManager::showBusyIndic(LEAVING, this);
    const std::optional<QList<SqlStatement>> statements = pop->savePNs();
    // Nothing to write closes the pop-over at once, whichever way the save was asked for.
    if (!statements || statements->isEmpty()) {
        closeEvidencePanel();
        BusyIndicatorManager::hideBusyIndic();
        return;
    }
    Transaction transaction;
    transaction.statements = *statements;
    const QString seq = m_evidenceQuestion ? m_evidenceQuestion->text(u"SEQ"_s) : QString();
    whenQueueDone([this, closing, seq](bool failed, const QString &message) {
        BusyIndicatorManager::hideBusyIndic();
        if (!failed)
            return;
        // Unseen, the choice would be lost and the next save refused for missing notes.
        log().error(u"savePredefinedNotes:the notes of {0} were not saved: {1}"_s, seq, message);
        QStringList lines;
        if (closing)
            lines << text(NOTES_NOT_SAVED_KEY);
        lines << message;
        AlertEvent error(QString(AlertEvent::SHOW_ALERTS), {.title = u"Error"_s, .data = lines});
        EventTarget::dispatchEvent(this, error);
    });
    m_transactions->append(transaction);
    if (!closing)
        return;
    m_closingNotes = true;
    // Held weakly and compared again when the timer fires, so that a pop-over opened in the
    // meantime isn't closed in place of this one.
    const QPointer<QuestionPopOverView> closingPop = pop;
    QTimer::singleShot(NOTES_CLOSE_DELAY_MS, this, [this, closingPop] {
        if (closingPop && closingPop == m_popOver)
            closeEvidencePanel();
    });
}

void PAQuestionViewNew::showAttachmentError(const QString &message)
{
    AlertEvent error(
        QString(AlertEvent::SHOW_ALERTS), {.title = text(ATTACHMENT_TITLE_KEY), .data = {message}});
    EventTarget::dispatchEvent(this, error);
}

// Checks the chosen file and stores it with the question. A file that is too large or has too long
// a name raises an alert and leaves the pane open, so another can be chosen; once the transaction
// is queued, the pane closes whatever the outcome.
void PAQuestionViewNew::attachFile(QTXAttachmentComp *pane)
{
    const SharedQuestionRow question = m_evidenceQuestion;
    if (!pane || !question)
        return;
    m_attacher = pane;
    // A pane without file data passes an empty array, so the check below deals with that case too.
    const AttachmentRows::FileAttachment file{.data = pane->attachmentData.value_or(QByteArray()),
        .fileName = pane->fileName,
        .suffix = pane->suffix,
        .comments = pane->commentsTxt()};
    switch (AttachmentRows::checkFile(file)) {
    case AttachmentRows::FileCheck::TooLarge: {
        AlertEvent refusal(QString(AlertEvent::SHOW_ALERTS),
            {.title = text(ATTACHMENT_TITLE_KEY), .data = {text(ATTACHMENT_SIZE_KEY)}});
        EventTarget::dispatchEvent(this, refusal);
        return;
    }
    case AttachmentRows::FileCheck::NameTooLong: {
        AlertEvent refusal(QString(AlertEvent::SHOW_ALERT),
            {.title = text(ATTACHMENT_TITLE_KEY), .message = text(ATTACHMENT_NAME_KEY)});
        EventTarget::dispatchEvent(this, refusal);
        return;
    }
    case AttachmentRows::FileCheck::Ok:
        break;
    }
    const AttachmentRows rows(m_db, m_clock, m_options.userName ? m_options.userName() : QString());
    const Transaction transaction = rows.fileTransaction(question->text(u"SEQ"_s), file);
    whenQueueDone([this, question](bool failed, const QString &message) {
        closeEvidencePanel();
        // The question is captured rather than read from m_evidenceQuestion, which may belong to
        // another request by the time the refresh runs.
        QTimer::singleShot(
            m_options.attachmentRefreshMs, this, [this, question] { refreshAttachments(question, true); });
        if (failed) {
            log().error(
                u"attachFile:the attachment of {0} was not stored: {1}"_s, question->text(u"SEQ"_s), message);
            showAttachmentError(message);
        }
    });
    m_transactions->append(transaction);
}

// Does nothing unless the pane has named an attachment to delete. Success and failure each raise
// an alert, and in both cases the pane closes and the attachments are read again.
void PAQuestionViewNew::deleteFile(QTXAttachmentComp *pane)
{
    const SharedQuestionRow question = m_evidenceQuestion;
    if (!pane || !question || pane->currentDeleteID.isEmpty())
        return;
    m_attacher = pane;
    const AttachmentRows rows(m_db, m_clock, m_options.userName ? m_options.userName() : QString());
    // Copied for the log text, as refreshAttachments() clears the pane's own value.
    const QString id = pane->currentDeleteID;
    whenQueueDone([this, question, id](bool failed, const QString &message) {
        if (failed) {
            log().error(u"deleteFile:the attachment {0} was not deleted: {1}"_s, id, message);
            showAttachmentError(message);
        } else {
            AlertEvent done(QString(AlertEvent::SHOW_ALERT),
                {.title = u"File Operation"_s,
                    .message = u"Delete Successful"_s,
                    .isErrorAlert = false,
                    .isSuccessAlert = true});
            EventTarget::dispatchEvent(this, done);
        }
        closeEvidencePanel();
        QTimer::singleShot(
            m_options.attachmentRefreshMs, this, [this, question] { refreshAttachments(question, true); });
    });
    m_transactions->append(rows.deleteTransaction(id));
}

// Stores the camera's picture as a JPEG attachment of the question. Picture and file name are
// copied out of the camera first, the pop-over is closed, and only then is the picture encoded and
// queued.
void PAQuestionViewNew::storePhoto(CamContainer *camera)
{
    const SharedQuestionRow question = m_evidenceQuestion;
    if (!camera || !question)
        return;
    // Taken before the pop-over, and the camera with it, goes.
    const QImage picture = camera->snapShotData();
    const QString annotatedName = camera->annControls() ? camera->annControls()->fileName() : QString();
    closeEvidencePanel();
    BusyIndicatorManager::showBusyIndic(u"Saving"_s, this);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", PHOTO_JPEG_QUALITY);
    const AttachmentRows rows(m_db, m_clock, m_options.userName ? m_options.userName() : QString());
    const Transaction transaction = rows.photoTransaction(question->text(u"SEQ"_s), annotatedName, jpeg);
    whenQueueDone([this, question](bool failed, const QString &message) {
        BusyIndicatorManager::hideBusyIndic();
        // Passes false because no attachment pane takes part in a photo; only the count and the
        // options bar are renewed.
        QTimer::singleShot(
            m_options.attachmentRefreshMs, this, [this, question] { refreshAttachments(question, false); });
        closeEvidencePanel();
        if (failed) {
            log().error(
                u"storePhoto:the photo of {0} was not stored: {1}"_s, question->text(u"SEQ"_s), message);
            showAttachmentError(message);
        }
    });
    m_transactions->append(transaction);
}

void PAQuestionViewNew::cancelPhoto()
{
    closeEvidencePanel();
    BusyIndicatorManager::hideBusyIndic();
}

// Reads the question's attachments again and passes them to whatever shows them: the pane after a
// file operation, the options bar, or the row's count.
void PAQuestionViewNew::refreshAttachments(const SharedQuestionRow &question, bool afterFileOperation)
{
    const QList<QVariantMap> rows
        = m_db.executeQuery(AuditMasterSql::GET_ATTACHMENTS, {u":seq"_s, u":mode"_s},
                  {question->text(u"SEQ"_s), QUESTION_SCOPE})
              .toMaps();
    if (afterFileOperation && m_attacher) {
        m_attacher->setAttachments(PerformUtil::getAttachmentVOFromObject(rows));
        m_attacher->currentDeleteID.clear();
    }
    // The bar may have gone or be showing another question by now. The count is then set on the
    // row itself: three attachments make it "3", which the list's renderer reads as a number.
    if (m_currentDataItem && m_currentDataItem->data() == question)
        m_currentDataItem->updateAttachments(rows);
    else
        question->set(u"ATTACH_COUNT"_s, QString::number(rows.size()));
    // The list holds the same row objects, so it has to be told to look at them again; a row whose
    // values have changed is then redrawn.
    if (m_list)
        m_list->itemsUpdated();
    BusyIndicatorManager::hideBusyIndic();
}

} // namespace qtx

#include "moc_PAQuestionViewNew.cpp"
