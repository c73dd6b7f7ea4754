/*
 * Drives a search from request to result panel. The bar's search event and the form's
 * submitRequested both reach performSearch(), which shows the busy overlay and, after a delay,
 * lets searchHelper() pick the statement pieces and processSearch() run them and fill a panel.
 * m_currentTabIndex decides which form, statement and panel are used. Forms and panels are made on
 * first need and held in QPointers, so a null pointer simply means that one has to be built.
 */
#include "search/widgets/QTXHomeSearchView.h"

#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/ZVAlertDetailEvent.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "search/widgets/HomeSearchResults.h"
#include "search/widgets/QTXAuditSearchComp.h"
#include "search/widgets/QTXSearchAuditPopOver.h"
#include "search/widgets/QTXVisitSearchComp.h"
#include "search/widgets/QTXVisitSearchPopOver.h"
#include "shell/QTXPopOverEvent.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/ProfileLabelProcessor.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

// No widgets are made here. Until createChildren() has run, currentForm() gives null and place()
// returns at once.
QTXHomeSearchView::QTXHomeSearchView(Database &db, Delays delays, QWidget *parent)
    : QTXMobileView(parent)
    , m_db(db)
    , m_delays(delays)
{
    viewAutoOrient = true;
}

QTXHomeSearchView::QTXHomeSearchView(Database &db, QWidget *parent)
    : QTXHomeSearchView(db, Delays{}, parent)
{ }

QTXHomeSearchView::~QTXHomeSearchView() = default;

// The key is read as Latin-1, so it must not hold characters outside that set.
QString QTXHomeSearchView::text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}

void QTXHomeSearchView::createChildren()
{
    BusyIndicatorManager::hideBusyIndic();
    // The order matters: the list is indexed by tab number, so the audits caption must sit at
    // AUDITS_TAB (0) and the visits caption at VISITS_TAB (1).
    m_tabStrings = {ProfileLabelProcessor::getString(u"LocalizedStrings"_s, u"SearchBarAudits"_s),
        text("SearchBarVisits")};
    const double scale = scaleFactor();

    m_actionBar = new QTXActionBar(this);
    m_actionBar->setObjectName(u"searchBar"_s);
    m_actionBar->setIsSearchView(true);
    m_actionBar->setTitle(QString());
    // The listener sits on the screen rather than on the bar, so the target is compared to leave
    // out the same event from any other source.
    EventTarget::addEventListener(this, QString(QTXActionBar::PERFORM_SEARCH_VIEW), this, [this](Event &e) {
        if (e.target() == m_actionBar)
            performSearch();
    });
    EventTarget::addEventListener(this, QString(QTXActionBar::PERFORM_CLEAR_SEARCH), this, [this](Event &e) {
        if (e.target() == m_actionBar)
            performClearSearch();
    });

    m_formArea = new QScrollArea(this);
    m_formArea->setObjectName(u"searchFormArea"_s);
    m_formArea->setFrameShape(QFrame::NoFrame);
    m_formArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_formArea->setWidgetResizable(true);
    m_formHolder = new QWidget;
    m_formLayout = new QVBoxLayout(m_formHolder);
    m_formLayout->setContentsMargins(0, 0, 0, 0);
    // The scroll area takes ownership of the holder here. The holder's layout is set beforehand,
    // as QScrollArea requires for the widget to be visible.
    m_formArea->setWidget(m_formHolder);

    m_tabRow = new QWidget(this);
    m_tabRow->setObjectName(u"searchTabs"_s);
    auto *strip = new QHBoxLayout(m_tabRow);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    for (int tab = 0; tab < m_tabStrings.size(); ++tab) {
        auto *button = new QTXIconBtn(m_tabRow);
        button->setObjectName(tab == AUDITS_TAB ? u"auditsTab"_s : u"visitsTab"_s);
        // Style names count from one while tabs count from zero: tab 0 gets reviewTab1 and tab 1
        // gets reviewTab2.
        button->setStyleName(u"reviewTab%1"_s.arg(tab + 1));
        button->setIconDirection(u"up"_s);
        button->setShowIcon(true);
        button->setShowLabel(true);
        button->setShowCount(false);
        button->setLabelText(m_tabStrings.at(tab));
        button->setLblStyleName(u"text12HelveticaNormal"_s);
        button->setItemIndex(tab);
        // The screen marks the current tab itself, so a tap on it keeps it marked.
        button->setToggleBehavior(false);
        button->setMinimumHeight(qRound(70 * scale));
        button->validateNow();
        strip->addWidget(button, 1);
        // The tab number is captured by value, so each button reports its own index and not the
        // loop's last one.
        EventTarget::addEventListener(button, QString(QTXIconBtn::SELECTION_STATE_CHANGE), this,
            [this, tab](Event &) { onTabSelectionChange(tab); });
        m_tabs.append(button);
    }
    // Should this raise the selection event, onTabSelectionChange(0) finds the tab already current
    // and stops before it builds a form.
    m_tabs.first()->setSelected(true);

    m_menus = new MobileMenuHost(this);
    EventTarget::listen<ZVAlertDetailEvent>(this, QString(ZVAlertDetailEvent::ITEM_CLICK), this,
        [this](ZVAlertDetailEvent &e) { onAuditSelection(e.row); });

    applyTitle();
    place();
    // The timer is bound to this screen, so it does not fire once the screen is destroyed. While
    // no form exists, submit and clear do nothing.
    QTimer::singleShot(m_delays.renderMs, this, [this] { setTabData(AUDITS_TAB); });
}

// Null as long as the current tab's form has not been built, so callers have to check the result.
HomeSearchForm *QTXHomeSearchView::currentForm() const
{
    if (m_currentTabIndex == VISITS_TAB)
        return m_visitForm;
    return m_auditForm;
}

void QTXHomeSearchView::applyTitle()
{
    setTitle(m_tabStrings.value(m_currentTabIndex) + u" - "_s + text("Search"));
}

// Makes the tab current and puts its form in the scroll area, building it on the first visit. An
// index other than VISITS_TAB counts as the audits tab, so 5 ends up as 0.
void QTXHomeSearchView::setTabData(int index)
{
    BusyIndicatorManager::hideBusyIndic();
    m_currentTabIndex = index == VISITS_TAB ? VISITS_TAB : AUDITS_TAB;
    // The other tab's form stays, hidden, with all it holds.
    for (HomeSearchForm *form : {static_cast<HomeSearchForm *>(m_auditForm.data()),
             static_cast<HomeSearchForm *>(m_visitForm.data())}) {
        if (form) {
            // This only takes the form out of the layout. It remains a child of m_formHolder, and
            // the layout holds one form at a time.
            m_formLayout->removeWidget(form);
            form->hide();
        }
    }
    HomeSearchForm *form = nullptr;
    if (m_currentTabIndex == VISITS_TAB) {
        if (!m_visitForm)
            m_visitForm = new QTXVisitSearchComp(m_db, m_formHolder);
        form = m_visitForm;
    } else {
        if (!m_auditForm)
            m_auditForm = new QTXAuditSearchComp(m_db, m_formHolder);
        form = m_auditForm;
    }
    // This runs again at each return to a tab. Without the unique connection a second visit would
    // connect the signal twice and one submit would start two searches. Qt can only check this for
    // member functions, so a lambda would not do here.
    connect(form, &HomeSearchForm::submitRequested, this, &QTXHomeSearchView::performSearch,
        Qt::UniqueConnection);
    m_formLayout->addWidget(form);
    form->show();
    form->resizeView();
}

// The marks are set before the early return, so a tap on the current tab marks it again but leaves
// its form alone.
void QTXHomeSearchView::onTabSelectionChange(int index)
{
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs.at(i)->setSelected(i == index);
    if (index == m_currentTabIndex)
        return;
    // This goes before applyTitle(), which reads the m_currentTabIndex set here.
    setTabData(index);
    applyTitle();
    place();
}

void QTXHomeSearchView::performSearch()
{
    if (!currentForm())
        return;
    BusyIndicatorManager::showBusyIndic(text("Searching"), this);
    // The overlay is drawn before the synchronous queries take the thread.
    QTimer::singleShot(m_delays.searchMs, this, &QTXHomeSearchView::searchHelper);
}

// The tab is read when the timer fires, not when the search was asked for. processSearch() reads
// the same index in the same call, so statement, form and panel belong to one tab.
void QTXHomeSearchView::searchHelper()
{
    if (m_currentTabIndex == VISITS_TAB)
        processSearch(AuditMasterSql::visitCols, AuditMasterSql::visitFrom, AuditMasterSql::visitBaseWhere);
    else
        processSearch(AuditMasterSql::audCols, AuditMasterSql::audFrom, AuditMasterSql::audBaseWhere);
}

// Runs the count and then the rows with the same source, condition and parameters. Each way out
// hides the busy overlay that performSearch() put up.
void QTXHomeSearchView::processSearch(const QString &columns, const QString &from, const QString &baseWhere)
{
    HomeSearchForm *form = currentForm();
    if (!form) {
        BusyIndicatorManager::hideBusyIndic();
        return;
    }
    // Set before generateQueryLogic(), which takes no argument and so can only find the base
    // condition on the form.
    form->queryBaseWhere = baseWhere;
    const QString condition = form->generateQueryLogic();
    const QStringList names = form->getParamNames().value_or(QStringList());
    const QVariantList values = form->getParamValues().value_or(QVariantList());
    // The count tells a failed statement (nothing) from one without rows (a zero).
    const SqlResult count
        = m_db.executeQuery(u"SELECT COUNT(*) as searchCount "_s + from + u' ' + condition, names, values);
    // With no match the count still returns one row holding 0, so the search goes on and reaches
    // the notice below. Only the presence of that row is tested; the number is not read.
    if (count.isEmpty()) {
        BusyIndicatorManager::hideBusyIndic();
        return;
    }
    const SqlResult result
        = m_db.executeQuery(columns + u' ' + from + u' ' + condition + u' ', names, values);
    if (result.isEmpty()) {
        BusyIndicatorManager::hideBusyIndic();
        AlertManager::showAlert({.title = text("SearchAlertTitle"),
            .message = text("SearchNoResults"),
            .host = this,
            .isError = false,
            .isInfo = true});
        return;
    }
    const QList<QTXAlertVO> rows = HomeSearchResults::rows(result);
    QTXSearchAuditPopOver *panel = nullptr;
    if (m_currentTabIndex == VISITS_TAB) {
        // The panel is kept between searches and refilled. It is null before the tab's first
        // result and after popView() has let it go.
        if (!m_visitsPanel)
            m_visitsPanel = new QTXVisitSearchPopOver(m_tabStrings.value(VISITS_TAB));
        panel = m_visitsPanel;
    } else {
        if (!m_auditsPanel)
            m_auditsPanel = new QTXSearchAuditPopOver(m_tabStrings.value(AUDITS_TAB));
        panel = m_auditsPanel;
    }
    panel->setSlideDuration(m_delays.panelSlideMs);
    // The size comes before the data, because setListData() builds at once as many rows as fill
    // the panel's height. Sized afterwards, a panel of another width would have to build them
    // again.
    panel->resize(size());
    panel->setListData(rows);
    // A panel already on screen or on its way just gets the new rows; opening it again would
    // restart its slide.
    if (!panel->isOpen() && !panel->isSliding())
        panel->open(QString(QTXPopOverView::DIRECTION_RIGHT), {}, this);
    BusyIndicatorManager::hideBusyIndic();
}

void QTXHomeSearchView::performClearSearch()
{
    if (HomeSearchForm *form = currentForm())
        form->clearSearch();
}

// The row is remembered even when it names no view or there is no navigator; in those cases the
// screen stays where it is.
void QTXHomeSearchView::onAuditSelection(const QTXAlertVO &row)
{
    m_alertData = row;
    if (navigator() && !row.alertView.isEmpty())
        navigator()->pushView(row.alertView, row.alertViewData);
}

void QTXHomeSearchView::popView()
{
    // Back closes a showing panel first; the next search of its tab makes a new one.
    const auto dismiss = [](QTXPopOverView *panel) {
        // The panel is deleted only once it reports that it has gone, so its slide can finish.
        // deleteLater() is needed because the report is raised by the panel itself, which must not
        // vanish while still handling it.
        EventTarget::addEventListener(panel, QString(QTXPopOverEvent::POP_OVERVIEW_DEACTIVATED), panel,
            [panel](Event &) { panel->deleteLater(); });
        panel->close();
    };
    if (m_auditsPanel && m_auditsPanel->isOpen()) {
        dismiss(m_auditsPanel);
        // Cleared at once, not when the panel is deleted. A search made during the closing slide
        // would otherwise fill a panel that is about to go.
        m_auditsPanel = nullptr;
        return;
    }
    if (m_visitsPanel && m_visitsPanel->isOpen()) {
        dismiss(m_visitsPanel);
        m_visitsPanel = nullptr;
        return;
    }
    // Reached only when neither panel is open, so one call closes one panel or leaves the screen,
    // never both.
    QTXMobileView::popView();
}

// Bar on top, tabs at the bottom, form between. At scale 1 and a height of 800, with tabs that
// need no more than 70, the form area gets 800 - 40 - 70 = 690. At a height of 100 the sum is -10
// and the area gets 0.
void QTXHomeSearchView::place()
{
    // A resize can arrive before createChildren() has made the widgets; the bar stands for all of
    // them.
    if (!m_actionBar)
        return;
    const double scale = scaleFactor();
    const int barHeight = qRound(40 * scale);
    const int tabHeight = qMax(qRound(70 * scale), m_tabRow->sizeHint().height());
    m_actionBar->setGeometry(0, 0, width(), barHeight);
    m_tabRow->setGeometry(0, height() - tabHeight, width(), tabHeight);
    m_formArea->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight - tabHeight));
}

void QTXHomeSearchView::resizeEvent(QResizeEvent *event)
{
    QTXMobileView::resizeEvent(event);
    if (HomeSearchForm *form = currentForm())
        form->resizeView();
    // A closed panel is skipped, since processSearch() sizes it before opening. The hidden form is
    // likewise left to setTabData().
    for (QTXPopOverView *panel : {static_cast<QTXPopOverView *>(m_auditsPanel.data()),
             static_cast<QTXPopOverView *>(m_visitsPanel.data())})
        if (panel && panel->isOpen())
            panel->resize(size());
    place();
}

} // namespace qtx

#include "moc_QTXHomeSearchView.cpp"
