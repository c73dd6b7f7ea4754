/*
 * Pairs the section column with the question column and links them. An arrow tap in the tree
 * bubbles up as an event, the row's index picks a Section, its questions are queried and put in
 * the list, and the tree is drawn anew. The Section pointers are borrowed from the caller of
 * setNavData, which has to keep them alive while they are in use here. The first state is entered
 * through the commit scheduler.
 */
#include "perform/panels/NavigationContainer.h"

#include "controls/widgets/QTXVerticalList.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/Section.h"
#include "perform/panels/NavigationSectionRenderer.h"
#include "perform/panels/NavigationTree.h"
#include "perform/panels/QTXNavQuesRenderer.h"
#include "platform/events/EventTarget.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

NavigationContainer::NavigationContainer(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_commit(this, [this] { commitProperties(); })
{
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(1);
    m_tree = new NavigationTree(this);
    m_tree->setObjectName(u"lstTree"_s);
    m_list = new QTXVerticalList(this);
    m_list->setObjectName(u"lst"_s);
    m_list->setItemRenderer([] { return new QTXNavQuesRenderer; });
    columns->addWidget(m_tree, 1);
    columns->addWidget(m_list, 1);
    // Kept out of the layout; it shows nothing.
    m_cover = new QWidget(this);
    m_cover->hide();
    EventTarget::addEventListener(
        m_tree, QString(NavigationSectionRenderer::VIEW_NEXT_COLUMN), this, [this](Event &event) {
            if (auto *row = qobject_cast<NavigationSectionRenderer *>(event.target()))
                showQuestionsOf(row->itemIndex());
        });
    // Asks for the commit that enters the first state. The owner has to set onStateChanged before
    // that commit runs, or the change passes unheard.
    m_commit.invalidate();
}

void NavigationContainer::setNavData(const QList<Section *> &sections)
{
    m_navData = sections;
    m_tree->setData(&m_navData);
}

void NavigationContainer::setSelectedSectionIndex(int index)
{
    m_selectedSectionIndex = index;
    // Both indexes start out the same; a later arrow tap moves this one and leaves the selected
    // index alone.
    m_sectionNxtCol = index;
}

QVariantMap NavigationContainer::questionAt(int index) const
{
    const QVariantList &rows = m_list->dataProvider();
    return index >= 0 && index < rows.size() ? rows.at(index).toMap() : QVariantMap();
}

void NavigationContainer::commitProperties()
{
    // Later commits find m_state filled and do nothing, so the owner is told once.
    if (m_state.isEmpty()) {
        m_state = QString(EXPANDED);
        if (onStateChanged)
            onStateChanged(m_state);
    }
}

void NavigationContainer::showQuestionsOf(int index)
{
    if (index < 0 || index >= m_navData.size())
        return;
    // The former section gives up its blue arrow before the new one gets it. On a second tap on
    // the same arrow the flag is cleared and set again, so its questions stay listed.
    if (m_sectionNxtCol >= 0 && m_sectionNxtCol < m_navData.size() && m_navData.at(m_sectionNxtCol))
        m_navData.at(m_sectionNxtCol)->setDescSelected(false);
    m_sectionNxtCol = index;
    Section *section = m_navData.at(index);
    section->setDescSelected(true);
    QVariantList rows;
    for (const QVariantMap &row : m_db.executeQuery(AuditMasterSql::QUERY_QUESTIONS_FROM_SECTION,
                                          {AuditMasterSql::PARAMETER}, {section->seq})
                                      .toMaps())
        rows.append(row);
    m_list->setDataProvider(rows);
    // Drawn anew, so only this section's arrow is blue.
    m_tree->setData(&m_navData);
}

} // namespace qtx

#include "moc_NavigationContainer.cpp"
