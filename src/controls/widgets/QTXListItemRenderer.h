#pragma once

#include <QVariant>
#include <QWidget>

namespace qtx {

// A row a QTXVerticalList builds from its item renderer factory and fills
// from its data provider. The list hands each row its item and its position;
// with virtual layout a row is handed other items as the list scrolls, so a
// row draws from its current item alone and keeps nothing of an earlier one.
class QTXListItemRenderer : public QWidget
{
    Q_OBJECT

public:
    explicit QTXListItemRenderer(QWidget *parent = nullptr);

    [[nodiscard]] const QVariant &data() const { return m_data; }
    // Null data is ignored; data equal to what the row shows leaves it as it is.
    void setData(const QVariant &data);
    // Draws the current item again (after the item was edited in place).
    void redraw() { dataChanged(); }

    [[nodiscard]] int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

protected:
    // The row's item or position changed: draw it.
    virtual void dataChanged() = 0;
    virtual void itemIndexChanged() { }

private:
    QVariant m_data;
    int m_itemIndex = -1;
};

} // namespace qtx
