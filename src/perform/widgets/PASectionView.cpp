/*
 * Lists the sections of one audit and opens the question list for the one chosen. createChildren()
 * builds the empty screen and defers load(), which fills m_built, the list and the footer. A
 * tapped row and both kinds of search hit each prepare a package that says where to go, and push()
 * completes it with the audit's shared data from m_built. The code therefore relies on load()
 * having run before anything is pushed. The busy indicator shown while building is taken down at
 * either exit of load().
 */
#include "perform/widgets/PASectionView.h"

#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/AuditComponentEvent.h"
#include "perform/AuditSearchResult.h"
#include "perform/QuestionListReads.h"
#include "perform/QuestionUtil.h"
#include "perform/SectionUtil.h"
#include "perform/widgets/PASectionRenderer.h"
#include "perform/widgets/QTXSectionFooter.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "shell/AlertEvent.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QTXPopOverView.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.perform.PASectionView"_s);
    return logger;
}

// Gap between showing the busy indicator and the reads for a question hit, in milliseconds.
constexpr int QUESTION_HIT_DELAY_MS = 200;

QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}
} // namespace

PASectionView::PASectionView(
    Database &db, const Clock &clock, SearchPanelFactory searchPanel, QWidget *parent)
    : QTXMobileView(parent)
    , m_db(db)
    , m_clock(clock)
    , m_searchFactory(std::move(searchPanel))
{
    viewAutoOrient = true;
    closeKeyboardOnTap = true;
}

void PASectionView::createChildren()
{
    BusyIndicatorManager::showBusyIndic(text("Loading"), this);
    const double scale = scaleFactor();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new QTXActionBar(this);
    m_bar->setTitle(u"Sections"_s);
    m_bar->setIsSearchIncluded(bool(m_searchFactory));
    m_bar->setIsQuestionToggleInc(false);
    column->addWidget(m_bar);
    m_list = new QTXVerticalList(this);
    m_list->setObjectName(u"sectionList"_s);
    // rows() casts each renderer to PASectionRenderer without a check, so this factory must make
    // no other type.
    m_list->setItemRenderer([] { return new PASectionRenderer; });
    column->addWidget(m_list, 1);
    m_footer = new QTXSectionFooter(this);
    m_footer->setFixedHeight(qRound(40 * scale));
    m_footer->setLblStyleName(u"text14Bold"_s);
    m_footer->setCountStyleName(u"text13NormalOrange"_s);
    column->addWidget(m_footer);

    // The rows dispatch the event on themselves; one listener on the list serves them all,
    // including rows made later.
    EventTarget::listen<AuditComponentEvent>(m_list, QString(AuditComponentEvent::COMPONENT_SELECTED), this,
        [this](AuditComponentEvent &event) { openSection(event.componentId, event.componentName); });
    EventTarget::addEventListener(
        m_bar, QString(QTXActionBar::SEARCH_DATA), this, [this](Event &) { openSearch(); });
    // Read once the screen is in place: a screen without a template leaves again at once.
    QTimer::singleShot(0, this, [this] { load(); });
}

void PASectionView::load()
{
    const PerformAuditPackage pushed = package();
    m_auditNumber = pushed.auditNumber;
    // Starting from a copy of the pushed package keeps its other fields, such as relatedAudits,
    // for the packages handed on later.
    m_built = pushed;
    const QuestionListReads reads(m_db, m_clock);
    const std::optional<QString> auditType = reads.auditType(m_auditNumber);
    // No value and an empty value differ here: without a value the screen is left again, while an
    // empty type only leaves the title unset.
    if (!auditType) {
        log().info(u"load:no template for audit {0}"_s, m_auditNumber);
        BusyIndicatorManager::hideBusyIndic();
        if (navigator())
            navigator()->popView();
        return;
    }
    if (!auditType->isEmpty())
        setTitle(m_auditNumber + u" - "_s + *auditType);

    const QList<QVariantMap> rows
        = m_db.executeQuery(AuditMasterSql::QUERY_INITIALIZE, {AuditMasterSql::PARAMETER}, {m_auditNumber})
              .toMaps();
    // An audit without rows raises the alert but does not end the load: the list then shows
    // whatever sections the pushed package brought, and the footer is still filled.
    if (rows.isEmpty()) {
        AlertEvent alert(
            QString(AlertEvent::SHOW_ALERT), {.title = u"Error"_s, .message = u"No Data Available"_s});
        EventTarget::dispatchEvent(this, alert);
    } else {
        m_built.adoptSections(
            SectionUtil(m_db).processAuditElements(rows, m_auditNumber, true, false, {}, false, true));
    }
    QVariantList items;
    for (const QPointer<Section> &section : std::as_const(m_built.sections))
        items.append(QVariant::fromValue(static_cast<QObject *>(section.data())));
    m_list->setDataProvider(items);
    m_bar->setAuditNum(m_auditNumber);
    setSectionFooterData();
    BusyIndicatorManager::hideBusyIndic();
}

void PASectionView::setSectionFooterData(const QVariant &)
{
    QuestionUtil counter(m_db);
    (void)counter.getQuestionMatrix(m_auditNumber);
    m_footer->setCompletedCount(counter.grandCompleted);
    m_footer->setQuesTotalCount(counter.grandTotal);
}

QList<PASectionRenderer *> PASectionView::rows() const
{
    QList<PASectionRenderer *> rows;
    if (m_list)
        for (QTXListItemRenderer *row : m_list->itemRenderers())
            rows.append(static_cast<PASectionRenderer *>(row));
    return rows;
}

PerformAuditPackage PASectionView::package() const
{
    return data().value<PerformAuditPackage>();
}

// Callers set only the target section or question; the audit number, sections, owner and related
// audits are overwritten here. The section list holds QPointers, which keep nothing alive, so the
// owner travels with it. If there is no navigator or it refuses the view, the indicator is hidden
// and this screen stays.
void PASectionView::push(PerformAuditPackage next)
{
    next.auditNumber = m_auditNumber;
    next.sections = m_built.sections;
    next.sectionOwner = m_built.sectionOwner;
    next.relatedAudits = m_built.relatedAudits;
    if (!navigator()
        || !navigator()->pushView(QString(ScreenNames::QUESTION_VIEW), QVariant::fromValue(next))) {
        log().warn(u"push:the question list could not be opened"_s);
        BusyIndicatorManager::hideBusyIndic();
    }
}

void PASectionView::openSection(const QString &seq, const QString &name)
{
    PerformAuditPackage next;
    next.currentSectionSeq = seq;
    next.currentSectionName = name;
    next.currentSectionIndex = SectionUtil::getSectionIndexBySEQ(m_built.sections, seq);
    push(std::move(next));
}

void PASectionView::openSearch()
{
    if (!m_searchFactory)
        return;
    // The panel is made on first use and reused while it exists. Listeners are added only at
    // creation, since adding them at each opening would handle one hit several times.
    if (!m_search) {
        m_search = m_searchFactory();
        if (!m_search)
            return;
        EventTarget::addEventListener(
            m_search, QString(AuditSearchResult::NAV_TO_SECTION), this, [this](Event &) { onSectionHit(); });
        EventTarget::addEventListener(
            m_search, QString(AuditSearchResult::NAV_TO_QUES), this, [this](Event &) { onQuestionHit(); });
    }
    // Set again before each opening, as the panel is told its audit only through this property.
    m_search->setProperty("auditNumber", m_auditNumber);
    m_search->resize(AuditConstants::APP_WIDTH(), AuditConstants::APP_HEIGHT());
    m_search->open(QString(QTXPopOverView::DIRECTION_RIGHT), {}, this);
}

void PASectionView::onSectionHit()
{
    // The panel leaves with this screen.
    const AuditSearchResult hit = AuditSearchResult::of(m_search);
    PerformAuditPackage next;
    next.currentSectionSeq = hit.seq;
    next.currentSectionName = hit.text;
    next.currentSectionIndex = SectionUtil::getSectionIndexBySEQ(m_built.sections, hit.seq);
    push(std::move(next));
}

void PASectionView::onQuestionHit()
{
    // The hit is copied out first because the panel it is read from is destroyed just below.
    // Clearing m_search makes the next openSearch() build a new panel.
    const AuditSearchResult hit = AuditSearchResult::of(m_search);
    if (m_search) {
        m_search->close();
        m_search->destroy();
        m_search = nullptr;
    }
    m_bar->resetSearchStyle();
    BusyIndicatorManager::showBusyIndic(text("Loading"), this);
    // The delay returns to the event loop, so the busy indicator can be painted before the reads
    // block it. The hit is captured by value because this method has ended by then, and with this
    // as context the timer does not fire once the screen is deleted.
    QTimer::singleShot(QUESTION_HIT_DELAY_MS, this, [this, hit] {
        const QuestionListReads reads(m_db, m_clock);
        const std::optional<QVariantMap> question = reads.questionRow(hit.seq);
        // Gone meanwhile: the list stays.
        if (!question) {
            log().info(u"onQuestionHit:question {0} is no longer there"_s, hit.seq);
            BusyIndicatorManager::hideBusyIndic();
            return;
        }
        // For a question hit, hit.seq is the question's key, so the section's key has to come from
        // the question's row, while the section's name comes from the hit's auxText.
        const QString sectionSeq = question->value(u"AUS_SEQ"_s).toString();
        PerformAuditPackage next;
        next.currentSectionSeq = sectionSeq;
        next.currentSectionName = hit.auxText;
        next.currentSectionIndex = SectionUtil::getSectionIndexBySEQ(m_built.sections, sectionSeq);
        // The index is looked up in all rows of the target section, so it is a position within
        // that section and not within the audit.
        next.currentQuestionIndex = QuestionUtil::getQuestionIndexBySEQ(reads.allRows(sectionSeq), hit.seq);
        next.goToSpecificQuestion = hit.seq;
        push(std::move(next));
        BusyIndicatorManager::hideBusyIndic();
    });
}

void PASectionView::popView()
{
    BusyIndicatorManager::showBusyIndic(text("PleaseWait"), this);
    QTXMobileView::popView();
    BusyIndicatorManager::hideBusyIndic();
}

} // namespace qtx

#include "moc_PASectionView.cpp"
