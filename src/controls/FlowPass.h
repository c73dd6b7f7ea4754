#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

namespace qtx {

// The arithmetic of the flow layouts: children left to right, a new row when
// the next child would not fit, every child on its row's top edge, and the
// height all rows take. Children are never centred or stretched.
class FlowPass
{
public:
    struct Result {
        // Top-left corner of each child, in child order.
        QList<QPointF> positions;
        double totalHeight = 0;
    };

    // The home and settings tiles and the button rows: rows start at the padding.
    [[nodiscard]] static Result homeActionItems(
        const QList<QSizeF> &children, double width, double padding, double scale);
    // The pairs of an alert detail row: the first row starts at 0, later rows at the padding.
    [[nodiscard]] static Result alertPairs(
        const QList<QSizeF> &children, double width, double padding, double scale);

private:
    static Result run(const QList<QSizeF> &children, double width, double padding, double scale,
        double firstRowX, double bottomExtra);
};

} // namespace qtx
