#pragma once

#include "controls/widgets/QTXListItemRenderer.h"
#include "review/ReviewSectionVO.h"
#include "review/widgets/ReviewValueLine.h"

#include <QFont>
#include <QPixmap>

class QLabel;

namespace qtx {

// A row of the review's question tabs, drawn from a ReviewSectionVO: a
// blue band naming a section, or a question with its answer, its
// non-conformance flag, its score and the edit icon. Every tap raises the
// bubbling "openQuestionFromReview" with the row as the event's target; the
// screen ignores it for a band.
class RAQuestionRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView OPEN_QUESTION_FROM_REVIEW{"openQuestionFromReview"};
    static constexpr QRgb BAND_COLOR = 0x2E8AC2;

    explicit RAQuestionRenderer(QWidget *parent = nullptr);

    [[nodiscard]] ReviewSectionVO row() const { return data().value<ReviewSectionVO>(); }
    [[nodiscard]] bool isBand() const { return m_band; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    [[nodiscard]] ReviewValueLine *valueLine() const { return m_values; }
    [[nodiscard]] bool showsEditIcon() const { return m_showIcon; }
    [[nodiscard]] QRect editIconRect() const;
    [[nodiscard]] QColor background() const;

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void dataChanged() override;
    void itemIndexChanged() override { update(); }
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void place();
    [[nodiscard]] int titleWidth(int width) const;
    [[nodiscard]] int titleHeight(int width) const;

    QLabel *m_title = nullptr;
    ReviewValueLine *m_values = nullptr;
    QPixmap m_icon;
    bool m_band = false;
    bool m_showIcon = false;
    QFont m_titleFont;
    QString m_titleText;
    ReviewRowSpacing m_spacing = ReviewRowSpacing::current();
    mutable int m_measuredWidth = -1;
    mutable int m_titleHeight = 0;
};

} // namespace qtx
