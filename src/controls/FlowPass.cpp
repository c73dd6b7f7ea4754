#include "controls/FlowPass.h"

namespace qtx {

FlowPass::Result FlowPass::run(const QList<QSizeF> &children, double width, double padding, double scale,
    double firstRowX, double bottomExtra)
{
    Result result;
    result.positions.reserve(children.size());
    const double ps = padding * scale;
    double x = firstRowX;
    double y = 0;
    double total = 0;
    // The recorded height of the current row: its tallest child plus p × s; 0 opens a row.
    double row = 0;
    for (const QSizeF &child : children) {
        const double w = child.width();
        const double h = child.height();
        if (x + w + 2 * ps > width) {
            y = total;
            // Not scaled, as the layouts have always placed it.
            x = padding;
            row = 0;
        }
        if (row == 0) {
            total += h + ps;
            row = h + ps;
        } else if (h > row) {
            total += (h - row) + ps;
            row = h + ps;
        }
        result.positions.append(QPointF(x, y));
        x += w + 5 * scale;
    }
    result.totalHeight = total + bottomExtra * scale;
    return result;
}

FlowPass::Result FlowPass::homeActionItems(
    const QList<QSizeF> &children, double width, double padding, double scale)
{
    return run(children, width, padding, scale, padding, 2);
}

FlowPass::Result FlowPass::alertPairs(
    const QList<QSizeF> &children, double width, double padding, double scale)
{
    return run(children, width, padding, scale, 0, 10);
}

} // namespace qtx
