#pragma once

#include "controls/widgets/QTXListItemRenderer.h"

#include <QList>

class QLabel;

namespace qtx {

// A question of the navigator's question column: its display id and text,
// wrapped, on white or light grey by position, with the status bar of the
// saved question (none while unanswered). A tap raises "QUES_ITEM_SELECT".
class QTXNavQuesRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView QUES_ITEM_SELECT{"QUES_ITEM_SELECT"};
    static constexpr QRgb ODD_ROW = 0xF1F1F1;

    explicit QTXNavQuesRenderer(QWidget *parent = nullptr);

    [[nodiscard]] QString text() const;
    [[nodiscard]] const QList<quint32> &barColors() const { return m_colors; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void dataChanged() override;
    void itemIndexChanged() override { update(); }
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_label = nullptr;
    QList<quint32> m_colors;
    int m_bar = 12;
    int m_pad = 10;
};

} // namespace qtx
