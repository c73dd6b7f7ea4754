/*
 * Keeps a list of crumb values and turns it into a row of widgets. setItems only marks the list
 * dirty and schedules a commit; rebuild then replaces the whole row, including crumbs added by
 * hand through addItem.
 */
#include "controls/widgets/QTXBreadCrumb.h"

#include "controls/widgets/QTXBreadCrumbItem.h"
#include "platform/events/EventTarget.h"

#include <QHBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

QTXBreadCrumb::QTXBreadCrumb(QWidget *parent)
    : QWidget(parent)
    , m_hg(new QHBoxLayout(this))
    , m_commit(this, [this] { rebuild(); })
{
    m_hg->setContentsMargins(0, 0, 0, 0);
    m_hg->setSpacing(0);
    m_hg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void QTXBreadCrumb::setItems(const QList<QTXBreadCrumbVO> &items)
{
    if (!EventTarget::changeProperty(this, m_items, items, u"items"_s, m_itemsDirty))
        return;
    m_commit.invalidate();
}

void QTXBreadCrumb::addItem(QTXBreadCrumbItem *item)
{
    if (!item)
        return;
    item->setParent(this);
    m_hg->addWidget(item);
    item->show();
}

QList<QTXBreadCrumbItem *> QTXBreadCrumb::crumbs() const
{
    QList<QTXBreadCrumbItem *> result;
    for (int i = 0; i < m_hg->count(); ++i)
        if (auto *item = qobject_cast<QTXBreadCrumbItem *>(m_hg->itemAt(i)->widget()))
            result.append(item);
    return result;
}

void QTXBreadCrumb::rebuild()
{
    // A commit without a new list leaves the row alone.
    if (!std::exchange(m_itemsDirty, false))
        return;
    while (QLayoutItem *old = m_hg->takeAt(0)) {
        if (QWidget *w = old->widget()) {
            w->hide();
            // takeAt gives up the layout item but not its widget, so each is freed separately.
            // Deletion waits for the event loop, hence the hide() first.
            w->deleteLater();
        }
        delete old;
    }
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        auto *item = new QTXBreadCrumbItem;
        item->setItemLable(m_items.at(i).lblTxt);
        item->setFirstCrumb(i == 0);
        // Puts the text into the label now, so the row measures the crumb at its real width.
        item->validateNow();
        addItem(item);
    }
}

} // namespace qtx

#include "moc_QTXBreadCrumb.cpp"
