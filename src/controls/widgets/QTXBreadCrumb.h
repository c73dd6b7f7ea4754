#pragma once

#include "controls/QTXBreadCrumbVO.h"
#include "platform/ui/CommitScheduler.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace qtx {

class QTXBreadCrumbItem;

// A row of arrow-shaped crumbs, rebuilt from its items at the commit after
// they change.
class QTXBreadCrumb : public QWidget
{
    Q_OBJECT

public:
    explicit QTXBreadCrumb(QWidget *parent = nullptr);

    [[nodiscard]] const QList<QTXBreadCrumbVO> &items() const { return m_items; }
    // The same list again changes nothing.
    void setItems(const QList<QTXBreadCrumbVO> &items);
    // Appends a ready-made crumb; nothing happens for a missing one.
    void addItem(QTXBreadCrumbItem *item);

    // The crumbs in the row, in order.
    [[nodiscard]] QList<QTXBreadCrumbItem *> crumbs() const;
    [[nodiscard]] QHBoxLayout *hg() const { return m_hg; }
    void validateNow() { m_commit.validateNow(); }

private:
    void rebuild();

    QList<QTXBreadCrumbVO> m_items;
    bool m_itemsDirty = false;
    QHBoxLayout *m_hg = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
