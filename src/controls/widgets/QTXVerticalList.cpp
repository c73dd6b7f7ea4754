#include "controls/widgets/QTXVerticalList.h"

#include "controls/widgets/QTXVerticalScrollBarSkin.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

QTXVerticalList::QTXVerticalList(QWidget *parent)
    : QScrollArea(parent)
    , m_commit(this, [this] { commitProperties(); })
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_skin = new QTXVerticalScrollBarSkin(StyleRegistry::instance().densityClass(), this);
    setVerticalScrollBar(m_skin);
    m_dataGroup = new QWidget;
    m_rows = new QVBoxLayout(m_dataGroup);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    setWidget(m_dataGroup);
}

void QTXVerticalList::setDisableVScroll(bool disable)
{
    if (!EventTarget::changeProperty(this, m_disableV, disable, u"disableVScroll"_s, m_vPending))
        return;
    m_commit.invalidate();
}

void QTXVerticalList::setDisableHScroll(bool disable)
{
    if (!EventTarget::changeProperty(this, m_disableH, disable, u"disableHScroll"_s, m_hPending))
        return;
    m_commit.invalidate();
}

void QTXVerticalList::addRow(QWidget *row)
{
    m_rows->insertWidget(m_rows->count() - 1, row);
}

void QTXVerticalList::clearRows()
{
    while (m_rows->count() > 1) {
        QLayoutItem *item = m_rows->takeAt(0);
        delete item->widget();
        delete item;
    }
}

int QTXVerticalList::rowCount() const
{
    return m_rows->count() - 1;
}

void QTXVerticalList::commitProperties()
{
    // Switched back on, a direction is always scrollable, not automatic.
    if (m_hPending && horizontalScrollBar()) {
        setHorizontalScrollBarPolicy(m_disableH ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        horizontalScrollBar()->setEnabled(!m_disableH);
        m_hPending = false;
    }
    if (m_vPending && verticalScrollBar()) {
        setVerticalScrollBarPolicy(m_disableV ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        verticalScrollBar()->setEnabled(!m_disableV);
        m_vPending = false;
    }
    m_dataGroup->setAttribute(Qt::WA_InputMethodEnabled);
}

} // namespace qtx

#include "moc_QTXVerticalList.cpp"
