#pragma once

#include <QList>
#include <QWidget>

namespace qtx {

class QTXToggleItem;

// The look of the option toggle: its one part, the container group, places
// the tiles in equal cells row by row, as many columns as fit its width, and
// knows the height they take.
class QTXToggleSkin : public QWidget
{
    Q_OBJECT

public:
    explicit QTXToggleSkin(QWidget *parent = nullptr);

    [[nodiscard]] QWidget *containerGroup() const { return m_containerGroup; }

    void setGaps(int horizontal, int vertical);
    // -1: as many columns as fit.
    void setRequestedColumnCount(int columns) { m_requestedColumns = columns; }
    [[nodiscard]] int requestedColumnCount() const { return m_requestedColumns; }

    void addTile(QTXToggleItem *tile);
    void removeAllTiles();
    [[nodiscard]] const QList<QTXToggleItem *> &tiles() const { return m_tiles; }

    // The height the tiles take at the width.
    [[nodiscard]] int contentHeight(int width) const;
    [[nodiscard]] int columnCount(int width) const;
    void layoutTiles();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] int cellWidth(int width) const;
    [[nodiscard]] int rowHeight(int cell) const;

    QWidget *m_containerGroup = nullptr;
    QList<QTXToggleItem *> m_tiles;
    int m_hGap = 5;
    int m_vGap = 5;
    int m_requestedColumns = -1;
};

} // namespace qtx
