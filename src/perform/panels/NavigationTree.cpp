/*
 * Builds a scrolling column of rows from a list of sections. Each setData call with a list drops
 * the old rows and makes new ones, numbered by their place in that list. A stretch at the end of
 * the layout pushes the rows to the top, which is why both the clearing and the listing of rows
 * leave the last item alone.
 */
#include "perform/panels/NavigationTree.h"

#include "controls/widgets/QTXVerticalScrollBarSkin.h"
#include "perform/Section.h"
#include "perform/panels/NavigationSectionRenderer.h"
#include "platform/ui/StyleRegistry.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

NavigationTree::NavigationTree(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(u"navScroll"_s);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new QTXVerticalScrollBarSkin(StyleRegistry::instance().densityClass(), this));
    m_group = new QWidget;
    m_group->setObjectName(u"navItemGroup"_s);
    m_rows = new QVBoxLayout(m_group);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    setWidget(m_group);
}

void NavigationTree::setData(const QList<Section *> *sections)
{
    if (!sections)
        return;
    m_data.clear();
    for (Section *section : *sections)
        m_data.append(section);
    // Later, as the tap that asked for the new column runs inside one of them.
    while (m_rows->count() > 1) {
        // takeAt hands the item to the caller, hence the delete below. The widget remains a child
        // of the group until it is deleted, so it is hidden to keep it from showing among the new
        // rows.
        QLayoutItem *item = m_rows->takeAt(0);
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    for (qsizetype i = 0; i < sections->size(); ++i)
        m_rows->insertWidget(int(i), new NavigationSectionRenderer(sections->at(i), int(i)));
}

QList<NavigationSectionRenderer *> NavigationTree::rows() const
{
    QList<NavigationSectionRenderer *> rows;
    for (int i = 0; i < m_rows->count() - 1; ++i)
        rows.append(static_cast<NavigationSectionRenderer *>(m_rows->itemAt(i)->widget()));
    return rows;
}

} // namespace qtx

#include "moc_NavigationTree.cpp"
