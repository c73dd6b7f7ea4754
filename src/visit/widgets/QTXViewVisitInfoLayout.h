#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace qtx {

// The flow the visit's information boxes follow: left to right, a new row
// when the next box would not fit, each row as tall as its tallest box.
class QTXViewVisitInfoLayout
{
public:
    double paddingContainer = 1;
    double scaleFactor = 1;

    // Where each box of the given sizes goes in a pane of that width.
    [[nodiscard]] QList<QRect> place(const QList<QSize> &boxes, int paneWidth);
    // The height the last placement needs.
    [[nodiscard]] int totalHeight() const { return m_totalHeight; }

private:
    int m_totalHeight = 0;
};

} // namespace qtx
