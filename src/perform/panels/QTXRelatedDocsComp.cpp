/*
 * Fills one list from three tabs, reading a tab's rows from the database when they are first
 * needed. Setters and tab taps only mark a commit as due; commitProperties() then picks the tab,
 * gets its rows from rowsOf() and hands them to the list. Rows, loaded flags and read counts sit
 * in lists indexed by the tab number, so the Tab values must stay in step with those lists. The
 * Related read also yields the facility code that the ARF and Misc reads use.
 */
#include "perform/panels/QTXRelatedDocsComp.h"

#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXVerticalList.h"
#include "perform/RelatedDocsRows.h"
#include "perform/panels/QTXARFDocRenderer.h"
#include "perform/panels/QTXMiscDocsRenderer.h"
#include "perform/panels/QTXRelatedDocsRenderer.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/AlertEvent.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QTXRelatedDocsComp::QTXRelatedDocsComp(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_commit(this, [this] { commitProperties(); })
{
    const double scale = StyleRegistry::instance().scaleFactor();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *hg = new QHBoxLayout;
    const int pad = qRound(5 * scale);
    hg->setContentsMargins(pad, pad, pad, pad);
    hg->setSpacing(pad);
    const QList<std::pair<QString, QString>> tabs{
        {u"prBtn"_s, u"Related"_s}, {u"arBtn"_s, u"ARF"_s}, {u"mrBtn"_s, u"Misc"_s}};
    for (int i = 0; i < tabs.size(); ++i) {
        auto *tab = new QTXIconBtn(this);
        tab->setObjectName(tabs.at(i).first);
        tab->setShowIcon(false);
        tab->setShowLabel(true);
        tab->setLabelText(tabs.at(i).second);
        tab->setStyleName(u"viewBtn"_s);
        tab->setBGRequired(true);
        tab->setItemIndex(i);
        tab->setSelected(i == Related);
        connect(tab, &QTXIconBtn::tapped, this, [this, i] { selectTab(i); });
        hg->addWidget(tab, 1);
        m_tabs.append(tab);
    }
    column->addLayout(hg);
    m_list = new QTXVerticalList(this);
    m_list->setObjectName(u"docsList"_s);
    column->addWidget(m_list, 1);
}

void QTXRelatedDocsComp::setAuditNumber(const QString &auditNumber)
{
    // An unchanged number ends here, so setting the same audit twice neither looks its visit up
    // again nor schedules a commit.
    if (!EventTarget::changeProperty(this, m_auditNumber, auditNumber, u"auditNumber"_s))
        return;
    const QString visit = RelatedDocsRows(m_db).visitOf(auditNumber);
    if (EventTarget::changeProperty(this, m_visitNumber, visit, u"visitNumber"_s))
        m_commit.invalidate();
}

void QTXRelatedDocsComp::setSelectedTabIndex(int index)
{
    if (EventTarget::changeProperty(this, m_selectedTab, index, u"selectedTabIndex"_s))
        m_commit.invalidate();
}

void QTXRelatedDocsComp::selectTab(int index)
{
    // The buttons are switched here and not in setSelectedTabIndex(), which changes the index and
    // schedules the commit but leaves the buttons as they are.
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs.at(i)->setSelected(i == index);
    setSelectedTabIndex(index);
    // The selected tab again shows its cached rows again.
    m_commit.invalidate();
}

QList<QVariantMap> QTXRelatedDocsComp::rowsOf(Tab tab)
{
    if (m_loaded.at(tab))
        return m_rows.at(tab);
    const RelatedDocsRows reads(m_db);
    QList<QVariantMap> rows;
    // Counted before the outcome is known, so an ARF read that finds nothing counts as well.
    ++m_reads[tab];
    switch (tab) {
    case Related: {
        const RelatedDocsRows::Related related = reads.related(m_auditNumber);
        m_facilityCode = related.facilityCode;
        rows = related.rows;
        break;
    }
    case Arf:
        rows = reads.arfs(m_facilityCode);
        if (rows.isEmpty()) {
            // Not kept: the next selection reads again.
            AlertEvent alert(QString(AlertEvent::SHOW_ALERT),
                {.title = u"Documents Alert"_s, .message = u"NO Documents found."_s});
            EventTarget::dispatchEvent(this, alert);
            return rows;
        }
        break;
    case Misc:
        rows = reads.misc(m_facilityCode, m_visitNumber);
        break;
    }
    m_rows[tab] = rows;
    m_loaded[tab] = true;
    return rows;
}

void QTXRelatedDocsComp::commitProperties()
{
    // Without a visit number nothing is read and the list keeps what it shows.
    if (m_visitNumber.isEmpty())
        return;
    // An index outside the tabs is pulled to the nearest one: -1 shows Related, 7 shows Misc.
    const Tab tab = Tab(std::clamp(m_selectedTab, int(Related), int(Misc)));
    const QList<QVariantMap> rows = rowsOf(tab);
    // The renderer is replaced only when the tab shown changes. As m_shownTab starts at -1, the
    // first commit sets one too; a later commit on the same tab only replaces the rows.
    if (tab != m_shownTab) {
        m_shownTab = tab;
        switch (tab) {
        case Related:
            m_list->setItemRenderer([] { return new QTXRelatedDocsRenderer; });
            break;
        case Arf:
            m_list->setItemRenderer([] { return new QTXARFDocRenderer; });
            break;
        case Misc:
            m_list->setItemRenderer([] { return new QTXMiscDocsRenderer; });
            break;
        }
        m_list->setUseVirtualLayout(true);
    }
    QVariantList items;
    for (const QVariantMap &row : rows)
        items.append(row);
    m_list->setDataProvider(items);
}

void QTXRelatedDocsComp::destroy()
{
    m_rows[Related].clear();
    m_rows[Misc].clear();
    m_loaded[Related] = false;
    m_loaded[Misc] = false;
    m_list->setDataProvider({});
}

} // namespace qtx

#include "moc_QTXRelatedDocsComp.cpp"
