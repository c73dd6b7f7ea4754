#pragma once

#include "controls/FlowPass.h"

#include <QLayout>
#include <QList>

namespace qtx {

// What the two flow layouts share: their children in child order, the
// padding and scale properties, and the total height each pass publishes.
// They report no size of their own beyond heightForWidth: a container sizes
// itself to totalHeight.
class QTXFlowLayout : public QLayout
{
    Q_OBJECT

public:
    explicit QTXFlowLayout(QWidget *parent = nullptr);
    ~QTXFlowLayout() override;

    [[nodiscard]] double paddingContainer() const { return m_padding; }
    void setPaddingContainer(double padding);
    [[nodiscard]] double scaleFactor() const { return m_scale; }
    void setScaleFactor(double scale);
    [[nodiscard]] double totalHeight() const { return m_totalHeight; }

    // One flow pass at the width: places every child and publishes totalHeight.
    [[nodiscard]] Qt::LayoutDirection direction() const;
    void runPass(const QRect &area);

    void addItem(QLayoutItem *item) override;
    [[nodiscard]] int count() const override { return static_cast<int>(m_items.size()); }
    [[nodiscard]] QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }

protected:
    [[nodiscard]] virtual FlowPass::Result pass(const QList<QSizeF> &children, double width) const = 0;
    // Whether a new padding asks the container for a new pass at once.
    [[nodiscard]] virtual bool paddingRelayouts() const { return true; }

private:
    [[nodiscard]] QList<QSizeF> childSizes() const;

    QList<QLayoutItem *> m_items;
    double m_padding = 1;
    double m_scale = 1;
    double m_totalHeight = 0;
};

} // namespace qtx
