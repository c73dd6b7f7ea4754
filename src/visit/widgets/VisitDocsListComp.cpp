/*
 * Stacks a header band over a list whose height follows its rows. setDocsData() hands new rows to
 * the list, and when the list reports its update complete, fitRows() sets the list's height to the
 * bottom of the last row. relayout() goes the same way for a new width.
 */
#include "visit/widgets/VisitDocsListComp.h"

#include "controls/widgets/LabelledLabel.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

VisitDocsListComp::VisitDocsListComp(
    const QString &header, QTXVerticalList::ItemRendererFactory renderer, QWidget *parent)
    : QWidget(parent)
{
    const double scale = AuditConstants::APP_SCALE_FACTOR();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, qRound(20 * scale));
    column->setSpacing(0);
    m_hdr = new LabelledLabel(this);
    m_hdr->setObjectName(u"hdr"_s);
    m_hdr->setStyleName(u"blueBandHeader"_s);
    m_hdr->setShowBG(true);
    m_hdr->setLblTxt(header);
    m_hdr->validateNow();
    column->addWidget(m_hdr);
    m_list = new QTXVerticalList(this);
    m_list->setObjectName(u"docsList"_s);
    m_list->setDisableVScroll(true);
    m_list->setItemRenderer(std::move(renderer));
    // Zero until the first update is complete, so an unfilled list takes no room.
    m_list->setFixedHeight(0);
    column->addWidget(m_list);
    connect(m_list, &QTXVerticalList::updateComplete, this, &VisitDocsListComp::fitRows);
}

void VisitDocsListComp::setDocsData(const QVariantList &rows)
{
    // Stops here when the rows are not a change, so the list is not rebuilt.
    if (!EventTarget::changeProperty(this, m_data, rows, u"docsData"_s))
        return;
    m_list->setDataProvider(m_data);
}

void VisitDocsListComp::relayout()
{
    m_list->invalidateLayout();
}

void VisitDocsListComp::fitRows()
{
    const int rows = int(m_data.size());
    // A last row at y 120 that is 40 high makes the list 160 high; no rows make it 0.
    const QRect last = rows > 0 ? m_list->itemRect(rows - 1) : QRect();
    const int height = rows > 0 ? last.y() + last.height() : 0;
    // Setting an equal height is skipped, so an update that changed nothing does not disturb the
    // layout around the list.
    if (m_list->height() != height)
        m_list->setFixedHeight(height);
}

} // namespace qtx

#include "moc_VisitDocsListComp.cpp"
