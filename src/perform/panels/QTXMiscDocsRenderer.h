#pragma once

#include "perform/panels/QTXDocRowRenderer.h"

namespace qtx {

// The Misc tab's row: the name, then its type and its description.
class QTXMiscDocsRenderer : public QTXDocRowRenderer
{
    Q_OBJECT

public:
    explicit QTXMiscDocsRenderer(QWidget *parent = nullptr);

protected:
    [[nodiscard]] Texts textsOf(const QVariantMap &row) const override;
};

} // namespace qtx
