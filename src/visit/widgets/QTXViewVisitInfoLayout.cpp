/*
 * Flows boxes into rows from the left and keeps the height they needed, so totalHeight() has
 * meaning once place() has run.
 */
#include "visit/widgets/QTXViewVisitInfoLayout.h"

#include <QtMath>

namespace qtx {

QList<QRect> QTXViewVisitInfoLayout::place(const QList<QSize> &boxes, int paneWidth)
{
    const double p = paddingContainer * scaleFactor;
    const int left = qRound(paddingContainer);
    QList<QRect> placed;
    int x = left;
    int rowTop = 0;
    int rowHeight = 0;
    for (const QSize &box : boxes) {
        // A first box wider than the pane still gets row 0. At scale 1 in a pane of 800, boxes 393
        // wide start at 1 and 399, and the third wraps.
        if (!placed.isEmpty() && x + box.width() + 2 * p > paneWidth) {
            rowTop += rowHeight;
            rowHeight = 0;
            x = left;
        }
        placed.append(QRect(QPoint(x, rowTop), box));
        x += box.width() + qRound(5 * scaleFactor);
        rowHeight = qMax(rowHeight, box.height() + qRound(p));
    }
    m_totalHeight = rowTop + rowHeight + qRound(2 * scaleFactor);
    return placed;
}

} // namespace qtx
