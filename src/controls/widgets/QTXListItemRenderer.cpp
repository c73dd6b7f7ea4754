/*
 * Stores a row's new item or position before calling its hook, so dataChanged() and
 * itemIndexChanged() read the new value; null data or an equal value stops earlier.
 */
#include "controls/widgets/QTXListItemRenderer.h"

namespace qtx {

QTXListItemRenderer::QTXListItemRenderer(QWidget *parent)
    : QWidget(parent)
{ }

void QTXListItemRenderer::setData(const QVariant &data)
{
    if (data.isNull() || (data == m_data && m_data.isValid()))
        return;
    m_data = data;
    dataChanged();
}

void QTXListItemRenderer::setItemIndex(int index)
{
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    itemIndexChanged();
}

} // namespace qtx

#include "moc_QTXListItemRenderer.cpp"
