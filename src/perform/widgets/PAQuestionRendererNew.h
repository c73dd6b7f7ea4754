#pragma once

#include "controls/widgets/QTXListItemRenderer.h"

#include <QList>
#include <QPixmap>
#include <QVariantMap>

class QLabel;

namespace qtx {

// One question of a question list: its display id and text, its answer, its
// policy, attachment and predefined-note counts, an indent of one bar width
// per nesting level and its status bar. Its data is the shared question row
// (`SharedQuestionRow`); a row drawn from equal values is left as it is. A
// tap raises the bubbling "itemClicked"; the host reads the row's position.
class PAQuestionRendererNew : public QTXListItemRenderer
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ITEM_CLICKED{"itemClicked"};

    explicit PAQuestionRendererNew(QWidget *parent = nullptr);

    [[nodiscard]] QString headerText() const;
    [[nodiscard]] QString answerText() const;
    [[nodiscard]] QString countsText() const;
    [[nodiscard]] int indent() const { return m_indent; }
    [[nodiscard]] int barWidth() const { return m_bar; }
    // Top and bottom colours of the bar; none while the question is unanswered.
    [[nodiscard]] const QList<quint32> &barColors() const { return m_colors; }
    [[nodiscard]] int redraws() const { return m_redraws; }

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void dataChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void place();
    [[nodiscard]] int textLeft() const { return m_indent + m_bar + m_pad; }
    [[nodiscard]] int textWidth(int width) const;

    QLabel *m_header = nullptr;
    QLabel *m_answer = nullptr;
    QLabel *m_counts = nullptr;
    QPixmap m_decorator;
    QVariantMap m_shown;
    QList<quint32> m_colors;
    int m_indent = 0;
    int m_bar = 10;
    int m_pad = 10;
    int m_redraws = 0;
};

} // namespace qtx
