#pragma once

#include "controls/widgets/QTXListItemRenderer.h"
#include "search/AuditSearchResult.h"

#include <QLatin1StringView>

class QLabel;

namespace qtx {

// A row of the in-audit search panel's lists: the hit's display id and text
// on white or light grey by position, wrapped over as many lines as it needs.
// A tap announces "itemSelect", bubbling, with the row as its target.
class SearchRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ITEM_SELECT{"itemSelect"};
    static constexpr QRgb ODD_ROW = 0xF1F1F1;

    explicit SearchRenderer(QWidget *parent = nullptr);

    // The display id, " - " and the text; the text alone when the hit has no display id.
    [[nodiscard]] static QString rowText(const AuditSearchResult &hit);

    [[nodiscard]] AuditSearchResult hit() const { return data().value<AuditSearchResult>(); }
    [[nodiscard]] QString text() const;
    [[nodiscard]] QLabel *label() const { return m_label; }

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void dataChanged() override;
    void itemIndexChanged() override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_label = nullptr;
    int m_inset = 10;
};

} // namespace qtx
