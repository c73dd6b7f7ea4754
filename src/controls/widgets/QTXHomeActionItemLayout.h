#pragma once

#include "controls/widgets/QTXFlowLayout.h"

namespace qtx {

// Tiles, option buttons and the buttons of a list row, left to right and
// wrapped into rows that start at the padding.
class QTXHomeActionItemLayout : public QTXFlowLayout
{
    Q_OBJECT

public:
    explicit QTXHomeActionItemLayout(QWidget *parent = nullptr);

protected:
    [[nodiscard]] FlowPass::Result pass(const QList<QSizeF> &children, double width) const override;
};

} // namespace qtx
