/*
 * Runs the screen of one visit: an action bar on top, a scrolled content column, and a strip of
 * two tabs below. loadTab() empties the column and fills it again for the current tab. The
 * information tab fills in steps: the pane announces its data, one timer prepares the audit blocks
 * and a second one appends them. The related tab reads the documents and opens report pop-overs,
 * whose download reloads the tab. Bar commands reach the view as events and lead to navigation,
 * rescheduling to now, or the job attachments panel.
 */
#include "visit/widgets/VisitMainView.h"

#include "answers/widgets/QuestionPopOverView.h"
#include "calendar/DateUtil.h"
#include "calendar/SchedulingUtil.h"
#include "calendar/VisitReschedule.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "database/TransactionList.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "shell/QTXPopOverEvent.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/ProfileUIRestrictionProcessor.h"
#include "sync/ReportLoadSyncClient.h"
#include "sync/SynchronizationEvent.h"
#include "visit/VisitDocuments.h"
#include "visit/widgets/QTXCARDocsPopOverView.h"
#include "visit/widgets/QTXViewVisitAuditIem.h"
#include "visit/widgets/QTXViewVisitDocsRenderer.h"
#include "visit/widgets/QTXViewVisitMiscDocsComp.h"
#include "visit/widgets/QTXViewVistDocscomp.h"
#include "visit/widgets/QTXVisitViewInfoPane.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    // Built on the first call, not while the program's static objects are being set up.
    static const Logger logger(u"org.qtx.visit.VisitMainView"_s);
    return logger;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

const QString LOADING = u"Loading..."_s;
// Below this width the four flags of an audit take two lines.
constexpr int WIDE_BLOCK_WIDTH = 700;
// Unscaled, like the width above; both are multiplied by the scale factor where they are used.
constexpr int MIN_BOX_WIDTH = 360;
} // namespace

VisitMainView::VisitMainView(Database &database, Session &session, const Clock &clock, QWidget *parent)
    : VisitMainView(database, session, clock, Delays{}, parent)
{ }

VisitMainView::VisitMainView(
    Database &database, Session &session, const Clock &clock, Delays delays, QWidget *parent)
    : QTXMobileView(parent)
    , m_database(database)
    , m_session(session)
    , m_clock(clock)
    , m_delays(delays)
{
    viewAutoOrient = true;
    m_prepareTimer.setSingleShot(true);
    m_prepareTimer.setInterval(m_delays.prepareBlocksMs);
    // The two timers form a chain: this one ends in prepareAuditBlocks(), which starts the second,
    // so stopping both in clearContent() ends the chain at whatever point it has reached.
    connect(&m_prepareTimer, &QTimer::timeout, this, &VisitMainView::prepareAuditBlocks);
    m_appendTimer.setSingleShot(true);
    m_appendTimer.setInterval(m_delays.appendBlocksMs);
    connect(&m_appendTimer, &QTimer::timeout, this, &VisitMainView::appendAuditBlocks);
}

void VisitMainView::createChildren()
{
    // The order below matters. placeContent() takes an existing bar to mean that the strip, scroll
    // area and pane exist too, so it runs after all of them are made, and the first loadTab()
    // comes last.
    setTitle(text(u"ViewVisit"_s));
    BusyIndicatorManager::hideBusyIndic();

    m_transactions = new TransactionList(this);
    m_queue = new DatabaseTransactionManager(&m_database, true, this);
    m_queue->setControl(m_transactions);

    m_bar = new QTXActionBar(this);
    m_bar->setObjectName(u"visitViewBar"_s);
    m_bar->setIsVisitViewBar(true);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"visitViewContent"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_content = new QWidget;
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    // The stretch keeps short content at the top. It stays the last item for good: widgets are
    // inserted before it and clearContent() leaves it in place.
    m_contentLayout->addStretch(1);
    m_scroll->setWidget(m_content);

    m_tabStrip = new QWidget(this);
    m_tabStrip->setObjectName(u"visitViewTabs"_s);
    auto *strip = new QHBoxLayout(m_tabStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    const QString labels[] = {text(u"VisitStateInformation"_s), text(u"VisitStateRelated"_s)};
    // The index serves as the tab's id, its place in m_tabButtons and the base of its style name,
    // so tab 0 gets reviewTab1. The three must stay in step.
    for (int tab = 0; tab < 2; ++tab) {
        auto *button = new QTXIconBtn(m_tabStrip);
        button->setObjectName(tab == INFO_TAB ? u"infoTab"_s : u"relatedTab"_s);
        button->setShowIcon(true);
        button->setShowLabel(true);
        button->setStyleName(u"reviewTab%1"_s.arg(tab + 1));
        button->setLabelText(labels[tab]);
        // Dark, as the perform-visit screen's tabs: the default white label
        // vanished on the light unselected tab.
        button->setLblStyleName(u"text12HelveticaNormal"_s);
        // The screen marks the current tab itself: a tap on it keeps it marked.
        button->setToggleBehavior(false);
        button->validateNow();
        strip->addWidget(button, 1);
        EventTarget::addEventListener(button, QString(QTXIconBtn::SELECTION_STATE_CHANGE), this,
            [this, tab](Event &) { onTabTapped(tab); });
        m_tabButtons.append(button);
    }

    // The listeners sit on the view, where events from its children arrive too; the target check
    // lets through those of this screen's own bar.
    const auto onBar = [this](QLatin1StringView command, auto handler) {
        EventTarget::addEventListener(this, QString(command), this, [this, handler](Event &event) {
            if (event.target() == m_bar)
                handler();
        });
    };
    onBar(QTXActionBar::PERFORM_AUDIT, [this] { navigateLater(QString(ScreenNames::PV_MAIN_VIEW)); });
    onBar(QTXActionBar::SCHEDULE_VISIT, [this] { navigateLater(QString(ScreenNames::SCHEDULER_SCREEN)); });
    onBar(QTXActionBar::PERFORM_NOW_AUDIT, [this] { performNow(); });
    onBar(QTXActionBar::SHOW_JOB_ATTACHMENT, [this] { showJobAttachments(); });
    for (const QLatin1StringView type :
        {QTXViewVisitDocsRenderer::CAR_CLICK, QTXViewVisitDocsRenderer::PREPORTS_CLICK,
            QTXViewVisitDocsRenderer::FETCH_CAR_CLICK, QTXViewVisitDocsRenderer::FETCH_PREPORTS_CLICK})
        EventTarget::addEventListener(
            this, QString(type), this, [this](Event &event) { onDocumentRow(event); });

    m_infoPane = new QTXVisitViewInfoPane(m_database);
    m_infoPane->setObjectName(u"visitInfoPane"_s);
    m_infoPane->setStepDelays(m_delays.paneContactsMs, m_delays.paneAddMs);
    // The audit blocks wait for the pane's announcement. It is sent from the event loop, so the
    // user may have changed tabs by then; without the check the timer stopped by clearContent()
    // would start again and put audit blocks on the related tab.
    EventTarget::addEventListener(
        m_infoPane, QString(QTXVisitViewInfoPane::DATA_LOADED), this, [this](Event &) {
            if (m_currentTab == INFO_TAB)
                m_prepareTimer.start();
        });

    markTab(INFO_TAB);
    placeContent();
    loadTab();
}

void VisitMainView::onTabTapped(int tab)
{
    // A tap on the current tab only restores its mark; the content is not read again.
    if (tab == m_currentTab) {
        markTab(tab);
        return;
    }
    // Set before loadTab(), which chooses the content by it.
    m_currentTab = tab;
    markTab(tab);
    loadTab();
}

void VisitMainView::markTab(int tab)
{
    for (int i = 0; i < m_tabButtons.size(); ++i)
        m_tabButtons.at(i)->setSelected(i == tab);
}

void VisitMainView::loadTab()
{
    ++m_loads;
    clearContent();
    if (m_currentTab == INFO_TAB)
        addInfoComp();
    else
        fetchDocuments();
}

VisitMainView::~VisitMainView()
{
    // Prepared blocks have no parent until they are appended.
    dropPendingBlocks();
}

void VisitMainView::dropPendingBlocks()
{
    // The guarded pointers skip blocks that are already gone. Appended blocks are not in this
    // list, because appendAuditBlocks() empties it once the layout has them.
    for (const QPointer<QWidget> &pending : std::as_const(m_pendingBlocks))
        delete pending.data();
    m_pendingBlocks.clear();
}

void VisitMainView::clearContent()
{
    // Blocks of the tab being left never reach the next one.
    m_prepareTimer.stop();
    m_appendTimer.stop();
    dropPendingBlocks();
    m_docsComp = nullptr;
    m_miscComp = nullptr;
    // Stops at one item, the trailing stretch. takeAt() hands over the layout item but not its
    // widget, so the item is deleted here and the widget is dealt with separately.
    while (m_contentLayout->count() > 1) {
        QLayoutItem *item = m_contentLayout->takeAt(0);
        if (QWidget *widget = item->widget()) {
            // Hidden at once: a widget deleted later would still be drawn on the new tab until then.
            widget->hide();
            // The pane is made once in createChildren() and goes back into the column on each
            // visit to the information tab, so it is hidden but kept.
            if (widget != m_infoPane)
                widget->deleteLater();
        }
        delete item;
    }
}

void VisitMainView::addInfoComp()
{
    // Reads the visit afresh on each load of the tab. The rows stay in m_masterRows, from which
    // the bar's state is worked out again on later resizes.
    const SqlResult master
        = m_database.executeQuery(AuditMasterSql::MASTER_QUERY, {u":visit_no"_s}, {visitNumber()});
    m_masterRows.clear();
    for (const SqlRow &row : master)
        m_masterRows.append(row.toMap());
    if (m_masterRows.isEmpty())
        log().warn(u"addInfoComp:{0} has no audit rows"_s, visitNumber());

    // These settings come before setInfoData(), whose later steps read them from the pane.
    m_infoPane->setVisitNumber(visitNumber());
    m_infoPane->setScaleFactor(scaleFactor());
    // The code names a HIDE restriction, so a true answer here means that the contacts are hidden.
    m_infoPane->setHideContacts(ProfileUIRestrictionProcessor::showUIElement(
        QString(QTXVisitViewInfoPane::PROGRAM_MANAGER_HIDE), m_session.profile()));
    m_contentLayout->insertWidget(0, m_infoPane);
    m_infoPane->show();
    placeContent();
    m_infoPane->setInfoData(m_masterRows);

    // The pane sits at index 0, so the notice goes in right below it. The empty list was still
    // passed to the pane, which clears the boxes of an earlier load.
    if (m_masterRows.isEmpty()) {
        auto *none = new LabelledLabel;
        none->setObjectName(u"visitNoData"_s);
        none->setFieldTxt(text(u"ViewVisitNoData"_s));
        none->validateNow();
        m_contentLayout->insertWidget(1, none);
    }

    // The empty check comes first because constFirst() needs a row. The flag has to be settled
    // before setButtonStatus(), which reads it.
    m_hasPerformNow = !m_masterRows.isEmpty()
        && VisitBarRules::needsPerformNow(m_masterRows.constFirst(),
            ProfileUIRestrictionProcessor::showUIElement(
                QString(VisitBarRules::PERFORM_NOW_UI_CODE), m_session.profile()));
    m_bar->setIsPerformNowReq(m_hasPerformNow);
    m_bar->validateNow();
    setButtonStatus();
}

void VisitMainView::fetchDocuments()
{
    const VisitDocuments::Rows rows = VisitDocuments::read(m_database, visitNumber());
    // Without document rows the tab stays empty: the miscellaneous list is shown beneath a
    // documents list, not alone.
    if (rows.documents.isEmpty())
        return;
    m_docsComp = new QTXViewVistDocscomp;
    QVariantList documents;
    for (const QVariantMap &row : rows.documents)
        documents.append(row);
    m_docsComp->setDocsData(documents);
    m_contentLayout->insertWidget(0, m_docsComp);
    if (rows.misc.isEmpty())
        return;
    m_miscComp = new QTXViewVisitMiscDocsComp;
    QVariantList misc;
    for (const QVariantMap &row : rows.misc)
        misc.append(row);
    m_miscComp->setDocsData(misc);
    // Index 1 is right below the documents list and still above the stretch.
    m_contentLayout->insertWidget(1, m_miscComp);
}

void VisitMainView::onDocumentRow(Event &event)
{
    // The cast yields null for a target that is not a documents row, and such an event is ignored.
    auto *row = qobject_cast<QTXViewVisitDocsRenderer *>(event.target());
    if (!row || m_currentTab != RELATED_TAB)
        return;
    // Each pair of plain and fetch clicks opens the same pop-over; only the choice between earlier
    // reports and the others is made here.
    const bool earlier = event.type() == QTXViewVisitDocsRenderer::PREPORTS_CLICK
        || event.type() == QTXViewVisitDocsRenderer::FETCH_PREPORTS_CLICK;
    openReportPopOver(
        QString(earlier ? QTXCARDocsPopOverView::PR_REPORTS : QTXCARDocsPopOverView::CAR_REPORTS),
        row->data().toMap());
}

QTXViewVistDocscomp *VisitMainView::docsComp() const
{
    return m_docsComp.data();
}

QTXViewVisitMiscDocsComp *VisitMainView::miscDocsComp() const
{
    return m_miscComp.data();
}

QTXCARDocsPopOverView *VisitMainView::reportPopOver(const QString &kind) const
{
    return kind == QTXCARDocsPopOverView::CAR_REPORTS ? m_carPopOver.data() : m_prPopOver.data();
}

void VisitMainView::openReportPopOver(const QString &kind, const QVariantMap &row)
{
    // A reference to the member itself, so the assignment below stores the new pop-over in the
    // right one of the two.
    QPointer<QTXCARDocsPopOverView> &popOver
        = kind == QTXCARDocsPopOverView::CAR_REPORTS ? m_carPopOver : m_prPopOver;
    if (!popOver) {
        popOver = new QTXCARDocsPopOverView(m_database, m_session.username(), this);
        popOver->setSlideDuration(m_delays.slideMs);
        // Added on creation only. A pop-over opened again keeps its listener, and a second one
        // would ask for the reports twice.
        EventTarget::addEventListener(
            popOver, QString(QTXCARDocsPopOverView::LOAD_REPORTS), this, [this](Event &) { loadReports(); });
    }
    // Type and size are set before the row's data, and an open pop-over just takes the new data
    // without sliding in again.
    popOver->setReportType(kind);
    popOver->resize(size());
    popOver->setReportsData(row);
    if (!popOver->isOpen())
        popOver->open(QString(QTXPopOverView::DIRECTION_UP), {}, this, true);
}

void VisitMainView::loadReports()
{
    // One load at a time: the client stays set until onReportsLoaded() clears it.
    if (m_reportLoad)
        return;
    BusyIndicatorManager::showBusyIndic(LOADING, this);
    QTimer::singleShot(m_delays.reportLoadMs, this, &VisitMainView::syncReports);
}

void VisitMainView::syncReports()
{
    QPointer<QTXCARDocsPopOverView> &popOver = m_carPopOver ? m_carPopOver : m_prPopOver;
    if (!popOver) {
        BusyIndicatorManager::hideBusyIndic();
        return;
    }
    const QString password = popOver->passInput()->text();
    // The password serves this one request: the field is emptied and the
    // pop-over goes.
    popOver->passInput()->setText({});
    // popOver refers to the member, so the widget needs a second pointer before the member is
    // cleared. With the member null, the next tap builds a new pop-over while this one slides away
    // and deletes itself once deactivated.
    QTXCARDocsPopOverView *leaving = popOver;
    popOver = nullptr;
    EventTarget::addEventListener(leaving, QString(QTXPopOverEvent::POP_OVERVIEW_DEACTIVATED), leaving,
        [leaving](Event &) { leaving->deleteLater(); });
    leaving->close();
    BusyIndicatorManager::hideBusyIndic();

    m_reportLoad = new ReportLoadSyncClient(m_database, m_session.syncURL(), QString(), this);
    // Both outcomes are listened for before the request starts, so one reported during the call
    // itself is heard too.
    m_reportLoad->addEventListener(QString(SynchronizationEvent::SYNC_COMPLETE), this,
        [this](SynchronizationEvent &) { onReportsLoaded(false); });
    m_reportLoad->addEventListener(
        QString(SynchronizationEvent::SYNC_FAILED), this, [this](SynchronizationEvent &failure) {
            log().warn(u"syncReports:the reports of {0} could not be loaded. message={1}"_s, visitNumber(),
                failure.data.toString());
            onReportsLoaded(true);
        });
    m_reportLoad->loadReportsForVisit(visitNumber(), m_session.username(), password);
}

void VisitMainView::onReportsLoaded(bool failed)
{
    // Not deleted here: the client is still inside its own dispatch.
    if (m_reportLoad)
        m_reportLoad->deleteLater();
    // Cleared at once, although the client is deleted later, so that loadReports() accepts a new
    // request.
    m_reportLoad = nullptr;
    if (failed) {
        AlertManager::showAlert(
            {.title = text(u"VisitRelatedReportError"_s), .message = u"Error"_s, .host = this});
        return;
    }
    // Reading the tab again brings the loaded reports into its rows. After a failure the old rows
    // stay as they are.
    loadTab();
}

QuestionPopOverView *VisitMainView::jobAttachmentsPanel() const
{
    return m_jobAttachments;
}

void VisitMainView::showJobAttachments()
{
    // A second tap while the panel is open does nothing. The pointer is cleared in popView().
    if (m_jobAttachments)
        return;
    // Uses the job number that setButtonStatus() took from the first audit row; the bar offers
    // this command only when that number is not empty.
    const QList<AttachmentVO> attachments = VisitDocuments::jobAttachments(m_database, m_jobNumber);
    log().info(u"showJobAttachment:{0} holds {1} attachments"_s, m_jobNumber, attachments.size());
    // The rows come without their bytes: the list and the viewer stay empty
    // of pictures, and the pane's Attach, Cancel and delete are not heard.
    auto *panel = new QuestionPopOverView(m_database, {.clock = &m_clock});
    m_jobAttachments = panel;
    panel->setIsForAttachments(true);
    panel->setAttachmentsData(attachments);
    panel->setSlideDuration(m_delays.slideMs);
    panel->resize(size());
    panel->open(QString(QTXPopOverView::DIRECTION_RIGHT), {}, this);
}

void VisitMainView::popView()
{
    // Back is taken by the attachments panel while there is one; otherwise it leaves the screen.
    QuestionPopOverView *panel = m_jobAttachments;
    if (!panel) {
        QTXMobileView::popView();
        return;
    }
    // A viewer over the list closes first; the next Back closes the list.
    if (panel->isImageViewerOpen()) {
        panel->onImgaeViewerClose();
    } else {
        // Forgotten before the slide ends, so the next Back leaves the screen and a new panel can
        // be opened meanwhile. The old one is deleted when it reports that it is deactivated.
        m_jobAttachments = nullptr;
        EventTarget::addEventListener(panel, QString(QTXPopOverEvent::POP_OVERVIEW_DEACTIVATED), panel,
            [panel](Event &) { panel->deleteLater(); });
        panel->close();
        panel->destroy();
    }
    BusyIndicatorManager::hideBusyIndic();
}

void VisitMainView::prepareAuditBlocks()
{
    const SqlResult audits
        = m_database.executeQuery(AuditMasterSql::AUDITS_QUERY, {u":visit_no"_s}, {visitNumber()});
    auto *spacer = new QWidget;
    spacer->setFixedHeight(qRound(10 * scaleFactor()));
    auto *header = new LabelledLabel;
    header->setObjectName(u"visitAuditsHeader"_s);
    // Drawn as the boxes' titles above it, so the band reads as one more title.
    header->setStyleName(u"white16LabelledLbl"_s);
    header->setShowBG(true);
    header->setFixedHeight(qRound(40 * scaleFactor()));
    header->rowLayout()->setContentsMargins(qRound(10 * scaleFactor()), 0, qRound(10 * scaleFactor()), 0);
    header->rowLayout()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setLblTxt(u"Audits"_s);
    header->validateNow();
    // Blocks of an earlier run that were not appended have no parent, so overwriting the list
    // without this would leak them.
    dropPendingBlocks();
    m_pendingBlocks = {spacer, header};
    int index = 0;
    for (const SqlRow &row : audits) {
        auto *block = new QTXViewVisitAuditIem;
        // At scale 1.5 the limit is 1050: a view 1100 wide shows four flags on a line, one 1000
        // wide shows two.
        block->setFlagsPerLine(width() >= WIDE_BLOCK_WIDTH * scaleFactor() ? 4 : 2);
        // The scroll bar's width is taken off even while it is hidden, as placeContent() does for
        // the boxes.
        block->setLineWidth(m_scroll->width() - m_scroll->verticalScrollBar()->sizeHint().width());
        block->setAuditData(row.toMap(), index++);
        m_pendingBlocks.append(block);
    }
    m_appendTimer.start();
}

void VisitMainView::appendAuditBlocks()
{
    // The blocks go right below the pane in the order they were prepared: spacer, header, then
    // audits. Inserting them gives them a parent, so the list can be emptied without deleting
    // anything.
    int at = m_contentLayout->indexOf(m_infoPane) + 1;
    for (const QPointer<QWidget> &block : std::as_const(m_pendingBlocks))
        if (block)
            m_contentLayout->insertWidget(at++, block.data());
    m_pendingBlocks.clear();
}

QList<QTXViewVisitAuditIem *> VisitMainView::auditBlocks() const
{
    QList<QTXViewVisitAuditIem *> blocks;
    // The stretch has no widget, and the cast turns that null into a skip, as it does for widgets
    // of other types.
    for (int i = 0; i < m_contentLayout->count(); ++i)
        if (auto *block = qobject_cast<QTXViewVisitAuditIem *>(m_contentLayout->itemAt(i)->widget()))
            blocks.append(block);
    return blocks;
}

void VisitMainView::setButtonStatus()
{
    if (m_masterRows.isEmpty()) {
        // Nothing to perform or schedule.
        m_bar->visitPerformStatus(false, true, true);
        m_bar->visitSVStatus(false, true, true);
        m_bar->visitJAStatus(false, false, false);
        return;
    }
    const QVariantMap &first = m_masterRows.constFirst();
    // Kept for showJobAttachments(), which runs later from the bar.
    m_jobNumber = first.value(u"KQ_JOB_NO"_s).toString();
    m_barState = VisitBarRules::decide(m_database, first, m_hasPerformNow, m_clock.now());
    // When perform-now is required, the plain perform button's status is left alone.
    if (!m_hasPerformNow)
        m_bar->visitPerformStatus(m_barState.performEnabled, true, true);
    m_bar->visitSVStatus(m_barState.scheduleEnabled, true, true);
    m_bar->visitLVStatus(false, m_barState.lockVisible, m_barState.lockVisible);
    // Without a job number the attachments button is hidden, not just disabled.
    const bool jobAttachments = !m_jobNumber.isEmpty();
    m_bar->visitJAStatus(true, jobAttachments, jobAttachments);
}

void VisitMainView::placeContent()
{
    // The bar is made in createChildren(); a resize that comes earlier has nothing to place.
    if (!m_bar)
        return;
    const double scale = scaleFactor();
    const int barHeight = qRound(40 * scale);
    const int stripHeight = qRound(44 * scale);
    m_bar->setGeometry(0, 0, width(), barHeight);
    m_tabStrip->setGeometry(0, height() - stripHeight, width(), stripHeight);
    // Takes what is left between bar and strip, and never a negative height when the view is
    // smaller than the two.
    m_scroll->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight - stripHeight));
    const QString orientation = AuditConstants::APP_ORIENTATION();
    // A known app orientation decides; while it is empty, the view counts as landscape when it is
    // wider than high.
    const bool landscape
        = orientation.isEmpty() ? width() > height() : orientation == QString(AuditConstants::LANDSCAPE_MODE);
    // The scroll bar's room is kept whether or not it shows, so a box never
    // reaches under it when the content grows.
    const int inner = width() - m_scroll->verticalScrollBar()->sizeHint().width();
    const int padding = qRound(2 * scale) + qRound(5 * scale);
    // Leaves room for the margins that the pane's layout adds. At scale 1 with an inner width of
    // 1000, padding is 7 and half is 494, so the second box starts at 500 and ends at 994. Two
    // boxes need an inner width of at least 731.
    const int half = (inner - padding) / 2 - qRound(2 * scale);
    // A phone on its side is too narrow for two boxes' titles side by side.
    const bool twoPerRow = landscape && half >= qRound(MIN_BOX_WIDTH * scale);
    m_infoPane->setItemWidth(twoPerRow ? half : inner - qRound(4 * scale));
    m_infoPane->updateItemLayout();
}

void VisitMainView::resizeEvent(QResizeEvent *event)
{
    QTXMobileView::resizeEvent(event);
    // Places first, then works out the buttons. Without a bar both steps are skipped.
    placeContent();
    if (m_bar)
        setButtonStatus();
    if (m_jobAttachments)
        m_jobAttachments->resize(size());
}

void VisitMainView::navigateLater(const QString &screen)
{
    BusyIndicatorManager::showBusyIndic(LOADING, this);
    // Copied now, so the screen opens for the visit that was current at the tap. The timer is tied
    // to this view and does not fire once the view is gone.
    const QString visit = visitNumber();
    QTimer::singleShot(m_delays.navigateMs, this, [this, screen, visit] {
        // A missing navigator counts as a failed push. The busy indicator is taken down here only
        // on failure; after a successful push it is left up.
        if (!navigator() || !navigator()->pushView(screen, visit)) {
            log().warn(u"navigateLater:{0} could not be opened"_s, screen);
            BusyIndicatorManager::hideBusyIndic();
        }
    });
}

void VisitMainView::performNow()
{
    // A reschedule still being written blocks a second one.
    if (m_queue->isProcessing())
        return;
    BusyIndicatorManager::showBusyIndic(LOADING, this);
    const QDateTime now = m_clock.now();
    // Start and end come from one reading of the clock, so the time spent on the duration query
    // cannot stretch the visit.
    const QDateTime start = DateUtil::toMinute(now);
    const QDateTime end = DateUtil::toMinute(SchedulingUtil::getNewDateByMinutes(
        now, SchedulingUtil::getVisitDurationInMinutes(m_database, visitNumber())));
    const std::optional<Transaction> change
        = VisitReschedule(m_database, m_clock, m_session.username()).reschedule(visitNumber(), start, end);
    // No transaction means nothing could be rescheduled, which is reported as a failure without
    // touching the queue.
    if (!change) {
        onPerformNowDone(true);
        return;
    }
    // Registered before the transaction is added, so even an immediate completion is heard.
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](DatabaseTransactionManagerEvent &done) {
            // Serves one run only: left in place, it would answer the next perform-now a second
            // time.
            EventTarget::removeEventListeners(
                m_queue, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this);
            if (done.errorEncountered())
                log().error(u"performNow:{0} {1}"_s, visitNumber(), done.errorMessage());
            onPerformNowDone(done.errorEncountered());
        });
    m_queue->addTransaction(*change);
}

void VisitMainView::onPerformNowDone(bool failed)
{
    BusyIndicatorManager::hideBusyIndic();
    if (failed) {
        AlertManager::showAlert(
            {.title = u"Error"_s, .message = text(u"SchedulerProcessorMessageError"_s), .host = this});
        // The screen stays open after a failure, so the user can try again.
        return;
    }
    AlertManager::showAlert({.title = u"Save Successful"_s,
        .message = text(u"SchedulerMasterAlertTextSaveSuccessful"_s),
        .host = this,
        .isError = false,
        .isSuccess = true});
    // The visit is already saved at this point, so a failed push is only logged and the success
    // message stands.
    if (!navigator() || !navigator()->pushView(QString(ScreenNames::PV_MAIN_VIEW), visitNumber()))
        log().warn(u"performNow:{0} could not open the perform-visit screen"_s, visitNumber());
}

} // namespace qtx

#include "moc_VisitMainView.cpp"
