#pragma once

#include "perform/panels/QTXDocRowRenderer.h"

namespace qtx {

// The Related tab's row: the audit number, type and category on one line.
class QTXRelatedDocsRenderer : public QTXDocRowRenderer
{
    Q_OBJECT

public:
    explicit QTXRelatedDocsRenderer(QWidget *parent = nullptr);

protected:
    [[nodiscard]] Texts textsOf(const QVariantMap &row) const override;
};

} // namespace qtx
