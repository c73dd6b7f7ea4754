#pragma once

#include "controls/widgets/QTXListItemRenderer.h"
#include "review/widgets/ReviewValueLine.h"

class QLabel;

namespace qtx {

// A row of the review's General tab: one row of the question matrix (a
// top-level section, or the closing "Totals" row) with its question count,
// answered count, score and grade. Rows shade white and light grey by their
// position in the list.
class RAInfoRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    explicit RAInfoRenderer(QWidget *parent = nullptr);

    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    [[nodiscard]] ReviewValueLine *valueLine() const { return m_values; }
    [[nodiscard]] QColor background() const;

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void dataChanged() override;
    void itemIndexChanged() override { update(); }
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void place();

    QLabel *m_title = nullptr;
    QString m_titleText;
    ReviewValueLine *m_values = nullptr;
    ReviewRowSpacing m_spacing = ReviewRowSpacing::current();
};

} // namespace qtx
