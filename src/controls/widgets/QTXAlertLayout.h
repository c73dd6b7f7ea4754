#pragma once

#include "controls/widgets/QTXFlowLayout.h"

namespace qtx {

// The caption/value pairs of one alert detail row: the first row starts at
// 0, later rows at the padding.
class QTXAlertLayout : public QTXFlowLayout
{
    Q_OBJECT

public:
    explicit QTXAlertLayout(QWidget *parent = nullptr);

protected:
    [[nodiscard]] FlowPass::Result pass(const QList<QSizeF> &children, double width) const override;
    // The owning container asks for the new pass itself.
    [[nodiscard]] bool paddingRelayouts() const override { return false; }
};

} // namespace qtx
