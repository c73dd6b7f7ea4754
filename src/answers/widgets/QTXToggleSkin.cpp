/*
 * Holds the option tiles and places them in a grid of equal cells. A cell is as wide as the
 * largest minimum width among the tiles and as high as the tallest tile at that width. Measuring
 * and placing share the same helpers, so contentHeight() agrees with what layoutTiles() does at
 * the same width.
 */
#include "answers/widgets/QTXToggleSkin.h"

#include "answers/widgets/QTXToggleItem.h"
#include "platform/ui/Placement.h"

using namespace Qt::StringLiterals;

namespace qtx {

QTXToggleSkin::QTXToggleSkin(QWidget *parent)
    : QWidget(parent)
    , m_containerGroup(new QWidget(this))
{
    m_containerGroup->setObjectName(u"containerGroup"_s);
}

void QTXToggleSkin::setGaps(int horizontal, int vertical)
{
    m_hGap = horizontal;
    m_vGap = vertical;
}

void QTXToggleSkin::addTile(QTXToggleItem *tile)
{
    tile->setParent(m_containerGroup);
    m_tiles.append(tile);
    // Changing the parent hides a widget in Qt, so it has to be shown again.
    tile->show();
}

void QTXToggleSkin::removeAllTiles()
{
    // The tiles are deleted at once, so pointers kept from an earlier tiles() call are no longer
    // valid.
    for (QTXToggleItem *tile : std::as_const(m_tiles))
        delete tile;
    m_tiles.clear();
}

int QTXToggleSkin::cellWidth(int width) const
{
    int cell = 0;
    for (const QTXToggleItem *tile : m_tiles)
        cell = qMax(cell, tile->minimumWidth());
    // A tile never reaches beyond the group.
    return width > 0 ? qMin(cell, width) : cell;
}

int QTXToggleSkin::columnCount(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    if (m_requestedColumns > 0)
        return m_requestedColumns;
    const int cell = qMax(1, cellWidth(width));
    // The last column has no gap after it, so one gap is added to the width: 320 wide with cells
    // of 100 and gaps of 5 gives 325 / 105 = 3 columns. Two tiles would limit that to 2, and a
    // narrow width still gets 1.
    return int(qBound(qsizetype(1), qsizetype((width + m_hGap) / (cell + m_hGap)), m_tiles.size()));
}

int QTXToggleSkin::rowHeight(int cell) const
{
    // Equal cells: every row is as high as the tallest tile.
    int height = 0;
    for (const QTXToggleItem *tile : m_tiles)
        height = qMax(height, tile->heightForWidth(cell));
    return height;
}

int QTXToggleSkin::contentHeight(int width) const
{
    const int columns = columnCount(width);
    if (columns == 0)
        return 0;
    // Rounds up: 7 tiles in 3 columns make 9 / 3 = 3 rows, with two gaps between them.
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    return rows * rowHeight(cellWidth(width)) + (rows - 1) * m_vGap;
}

void QTXToggleSkin::layoutTiles()
{
    const int w = width();
    m_containerGroup->setGeometry(0, 0, w, contentHeight(w));
    const int columns = columnCount(w);
    if (columns == 0)
        return;
    const int cell = cellWidth(w);
    const int row = rowHeight(cell);
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const int column = int(i % columns);
        const int line = int(i / columns);
        // Right to left the first option stands at the right, as the reader starts.
        Placement::setGeometry(m_tiles.at(i), column * (cell + m_hGap), line * (row + m_vGap), cell, row);
    }
}

void QTXToggleSkin::resizeEvent(QResizeEvent *)
{
    layoutTiles();
}

} // namespace qtx

#include "moc_QTXToggleSkin.cpp"
#include "platform/ui/Placement.h"
