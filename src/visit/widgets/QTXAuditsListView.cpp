/*
 * Turns a list of audit maps into list rows in two steps. setAuditsData stores the list and
 * announces the change at once, while the rows are rebuilt later in commitProperties, so rows()
 * can still show the earlier audits until the commit has run.
 */
#include "visit/widgets/QTXAuditsListView.h"

#include "controls/widgets/QTXVerticalList.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "visit/widgets/PerformVisitListRenderer.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QTXAuditsListView::QTXAuditsListView(QWidget *parent)
    : QWidget(parent)
    , m_commit(this, [this] { commitProperties(); })
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_list = new QTXVerticalList(this);
    m_list->setObjectName(u"auditsList"_s);
    column->addWidget(m_list);
}

void QTXAuditsListView::setAuditsData(const QList<QVariantMap> &audits)
{
    // The first list is taken even when it is empty, so an empty visit is still announced.
    if (m_auditsSet && audits == m_audits)
        return;
    m_auditsSet = true;
    m_audits = audits;
    m_auditsDirty = true;
    EventTarget::announceChange(this, u"auditsData"_s);
    m_commit.invalidate();
}

void QTXAuditsListView::updateItemLayout()
{
    for (PerformVisitListRenderer *row : rows())
        row->updateItemLayout();
}

QList<PerformVisitListRenderer *> QTXAuditsListView::rows() const
{
    // No separate row list is kept: the rows are looked up among the data group's direct children,
    // which leaves out renderers nested deeper.
    return m_list->dataGroup()->findChildren<PerformVisitListRenderer *>(Qt::FindDirectChildrenOnly);
}

void QTXAuditsListView::commitProperties()
{
    if (!m_auditsDirty)
        return;
    m_auditsDirty = false;
    // All rows are built anew, so pointers taken from rows() must not be kept across a commit.
    m_list->clearRows();
    for (const QVariantMap &audit : m_audits) {
        auto *row = new PerformVisitListRenderer;
        row->setData(audit);
        m_list->addRow(row);
    }
    // Sent last, so that a listener finds the new rows in place.
    Event loaded(QString(DATA_LOADED), true, false);
    EventTarget::dispatchEvent(this, loaded);
}

} // namespace qtx

#include "moc_QTXAuditsListView.cpp"
