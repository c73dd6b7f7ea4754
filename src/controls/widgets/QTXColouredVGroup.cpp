/*
 * Stacks its children without margins or gaps over the inherited fill, whose paintEvent halves the
 * ellipse given here, so scale factor 1 yields a 2-pixel radius.
 */
#include "controls/widgets/QTXColouredVGroup.h"

#include "platform/core/AuditConstants.h"

#include <QVBoxLayout>

namespace qtx {

QTXColouredVGroup::QTXColouredVGroup(QWidget *parent)
    : QTXColouredGroup(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

double QTXColouredVGroup::cornerEllipse() const
{
    return 4 * AuditConstants::APP_SCALE_FACTOR();
}

} // namespace qtx

#include "moc_QTXColouredVGroup.cpp"
