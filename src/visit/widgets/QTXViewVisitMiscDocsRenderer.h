#pragma once

#include "controls/widgets/QTXListItemRenderer.h"

class QLabel;

namespace qtx {

// A row of the Related tab's other documents: a label line and a message
// line. A report reads as its audit type and its kind, an attachment as its
// name and its description; a tap does nothing.
class QTXViewVisitMiscDocsRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    explicit QTXViewVisitMiscDocsRenderer(QWidget *parent = nullptr);

    [[nodiscard]] QString labelText() const;
    [[nodiscard]] QString messageText() const;

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void dataChanged() override;
    void itemIndexChanged() override;

private:
    QLabel *m_label = nullptr;
    QLabel *m_message = nullptr;
};

} // namespace qtx
