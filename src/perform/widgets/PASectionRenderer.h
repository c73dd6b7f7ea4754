#pragma once

#include "controls/widgets/QTXListItemRenderer.h"

class QLabel;

namespace qtx {

class Section;

// A row of the section list: the section's display id and name on one line,
// its total, answered and unanswered question counts below, and its status
// bar along the left edge. A tap anywhere raises "AuditComponentSelected"
// with the section's key and name. Its data is the `Section` (a QObject
// pointer); the section outlives the row.
class PASectionRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    explicit PASectionRenderer(QWidget *parent = nullptr);

    [[nodiscard]] Section *section() const;
    // The texts as the row writes them (the first line may be shown cut to fit).
    [[nodiscard]] const QString &nameText() const { return m_name; }
    [[nodiscard]] QString countsText() const;
    [[nodiscard]] QLabel *nameLabel() const { return m_nameLabel; }
    [[nodiscard]] QLabel *countsLabel() const { return m_counts; }
    [[nodiscard]] int barWidth() const { return m_bar; }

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
    [[nodiscard]] int textLeft() const { return m_bar + m_pad; }

    QLabel *m_nameLabel = nullptr;
    QLabel *m_counts = nullptr;
    QString m_name;
    int m_bar = 10;
    int m_pad = 10;
};

} // namespace qtx
