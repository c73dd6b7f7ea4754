#pragma once

#include <QStringList>
#include <QWidget>

namespace qtx {

// A vertical wheel of text rows that the user turns with a finger: the row
// in the middle is the selected one. Dragging turns it and it settles on the
// nearest row when let go; a tap on another row turns that row to the middle;
// the mouse wheel and the arrow keys turn it one row. A wrapping wheel goes
// on from the last row to the first.
class SpinnerWheel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DEFAULT_VISIBLE_ROWS = 5;

    explicit SpinnerWheel(QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    [[nodiscard]] const QStringList &items() const { return m_items; }
    // -1 when the wheel has no rows.
    [[nodiscard]] int selectedIndex() const { return m_items.isEmpty() ? -1 : m_selected; }
    // Moves the wheel without announcing a turn.
    void setSelectedIndex(int index);
    [[nodiscard]] QString selectedItem() const;

    void setWrapping(bool wrapping);
    [[nodiscard]] bool wrapping() const { return m_wrapping; }
    void setVisibleRows(int rows);
    [[nodiscard]] int visibleRows() const { return m_visibleRows; }
    void setTextAlignment(Qt::Alignment alignment);
    [[nodiscard]] Qt::Alignment textAlignment() const { return m_alignment; }

    [[nodiscard]] int rowHeight() const;
    // Where a person taps to turn the given row to the middle (index relative to the selection).
    [[nodiscard]] QPoint rowCentre(int rowsFromSelection) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user turned the wheel to another row.
    void turned(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] int normalised(int index) const;
    void turnBy(int rows);
    void settle(int index);

    QStringList m_items;
    int m_selected = 0;
    bool m_wrapping = false;
    int m_visibleRows = DEFAULT_VISIBLE_ROWS;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Drag state: the press position and how far the rows have been pulled.
    bool m_pressed = false;
    bool m_dragged = false;
    int m_pressY = 0;
    int m_dragOffset = 0;
};

} // namespace qtx
