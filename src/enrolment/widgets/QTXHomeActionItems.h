#pragma once

#include <QVariant>
#include <QWidget>

#include <functional>

namespace qtx {

class QTXHomeActionItemLayout;
class QTXIconBtn;

// The four tiles of the home screen: synchronise, search, calendar and
// settings, flowed into rows by the home layout. A tap asks the application
// for the tile's screen; the synchronise tile hands that screen viewData.
class QTXHomeActionItems : public QWidget
{
    Q_OBJECT

public:
    explicit QTXHomeActionItems(QWidget *parent = nullptr);

    [[nodiscard]] const QVariant &viewData() const { return m_viewData; }
    void setViewData(const QVariant &data);
    [[nodiscard]] int itemWidth() const { return m_itemWidth; }
    void setItemWidth(int width);

    // Every tile takes itemWidth and the group the height the flow needs.
    void updateItemLayout();

    [[nodiscard]] QList<QTXIconBtn *> tiles() const;
    [[nodiscard]] QTXHomeActionItemLayout *itemLayout() const { return m_layout; }

Q_SIGNALS:
    void viewDataChange();
    void itemWidthChange();
    // After every pass of the layout, with the group at its new height.
    void layoutComplete();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addTile(const QString &style, const QString &textKey, const std::function<void()> &onTap);
    void navigateTo(const QString &screen, const QVariant &data);

    QTXHomeActionItemLayout *m_layout = nullptr;
    QVariant m_viewData;
    int m_itemWidth = 0;
    bool m_inPass = false;
};

} // namespace qtx
