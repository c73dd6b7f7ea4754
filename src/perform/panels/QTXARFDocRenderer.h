#pragma once

#include "perform/panels/QTXDocRowRenderer.h"

namespace qtx {

// The ARF tab's row: the job, then the report caption and the report id.
class QTXARFDocRenderer : public QTXDocRowRenderer
{
    Q_OBJECT

public:
    explicit QTXARFDocRenderer(QWidget *parent = nullptr);

protected:
    [[nodiscard]] Texts textsOf(const QVariantMap &row) const override;
};

} // namespace qtx
