/*
 * Hands each layout pass to FlowPass::alertPairs with the current padding and scale; the padding
 * is 0 from construction.
 */
#include "controls/widgets/QTXAlertLayout.h"

namespace qtx {

QTXAlertLayout::QTXAlertLayout(QWidget *parent)
    : QTXFlowLayout(parent)
{
    setPaddingContainer(0);
}

FlowPass::Result QTXAlertLayout::pass(const QList<QSizeF> &children, double width) const
{
    return FlowPass::alertPairs(children, width, paddingContainer(), scaleFactor());
}

} // namespace qtx

#include "moc_QTXAlertLayout.cpp"
