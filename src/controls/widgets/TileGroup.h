#pragma once

#include <QList>
#include <QWidget>

#include <functional>

namespace qtx {

class QTXHomeActionItemLayout;
class QTXIconBtn;

// A group of icon tiles flowed into rows by the home layout, as the home and
// settings screens show them. Tiles that do not take part in the layout are
// kept hidden; the group's height is what the flow needs for the others.
class TileGroup : public QWidget
{
    Q_OBJECT

public:
    explicit TileGroup(QWidget *parent = nullptr);

    [[nodiscard]] int itemWidth() const { return m_itemWidth; }
    void setItemWidth(int width);

    // Every tile that takes part gets itemWidth and the group the height the flow needs.
    void updateItemLayout();

    // The tiles that take part in the layout, in their order.
    [[nodiscard]] QList<QTXIconBtn *> tiles() const { return m_inLayout; }
    [[nodiscard]] QTXHomeActionItemLayout *itemLayout() const { return m_layout; }

    // The tile width for the application's width and orientation.
    [[nodiscard]] static int tileWidth(int appWidth, bool landscape, double scale);
    // The group's left edge that centres the rows the layout made in the
    // application's width (before the first pass: the margin of the spacing).
    [[nodiscard]] int centredX(int appWidth, bool landscape, double scale) const;

Q_SIGNALS:
    void itemWidthChange();
    // After every pass of the layout, with the group at its new height.
    void layoutComplete();

protected:
    struct TileOptions {
        QString style;
        QString label;
        bool includeInLayout = true;
    };
    QTXIconBtn *addTile(const TileOptions &options, const std::function<void()> &onTap);
    void resizeEvent(QResizeEvent *event) override;

private:
    QTXHomeActionItemLayout *m_layout = nullptr;
    QList<QTXIconBtn *> m_inLayout;
    int m_itemWidth = 0;
    bool m_inPass = false;
};

} // namespace qtx
