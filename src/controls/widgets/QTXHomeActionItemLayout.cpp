/*
 * Supplies the row rule for action items by handing children, width, padding and scale to
 * FlowPass::homeActionItems().
 */
#include "controls/widgets/QTXHomeActionItemLayout.h"

namespace qtx {

QTXHomeActionItemLayout::QTXHomeActionItemLayout(QWidget *parent)
    : QTXFlowLayout(parent)
{ }

FlowPass::Result QTXHomeActionItemLayout::pass(const QList<QSizeF> &children, double width) const
{
    return FlowPass::homeActionItems(children, width, paddingContainer(), scaleFactor());
}

} // namespace qtx

#include "moc_QTXHomeActionItemLayout.cpp"
