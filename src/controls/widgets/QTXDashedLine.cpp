/*
 * Draws a dashed line across the widget's box. The setters store the pattern, pen and end points;
 * paintEvent derives the line's course from the current size and lets the static dashSegments cut
 * it into pieces.
 */
#include "controls/widgets/QTXDashedLine.h"

#include <QPainter>

#include <cmath>

namespace qtx {

QTXDashedLine::QTXDashedLine(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void QTXDashedLine::setDashes(const QList<double> &dashes)
{
    m_dashes = dashes;
    updateGeometry();
    update();
}

void QTXDashedLine::setStroke(const QColor &colour, double weight)
{
    m_stroke = colour;
    m_weight = weight;
    updateGeometry();
    update();
}

void QTXDashedLine::setEndPoints(double xFrom, double yFrom, double xTo, double yTo)
{
    m_xFrom = xFrom;
    m_yFrom = yFrom;
    m_xTo = xTo;
    m_yTo = yTo;
    update();
}

QSize QTXDashedLine::sizeHint() const
{
    // Rounds the weight up so that the stroke fits: 1.5 asks for 2 pixels, and 0 still asks for 1.
    return {100, qMax(1, static_cast<int>(std::ceil(m_weight)))};
}

QList<QLineF> QTXDashedLine::dashSegments(
    double x1, double y1, double x2, double y2, bool falling, const QList<double> &dashes)
{
    QList<QLineF> segments;
    double patternLength = 0;
    for (double d : dashes)
        patternLength += d;
    // A pattern that sums to nothing has no meaning and draws nothing.
    if (dashes.isEmpty() || patternLength <= 0)
        return segments;

    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0)
        return segments;
    // With the angle taken from the vertical, sine gives the x share and cosine the y share of
    // each pixel travelled.
    const double angle = std::atan2(dx, dy); // from the vertical
    const double stepX = std::abs(std::sin(angle));
    const double stepY = std::abs(std::cos(angle));
    const QPointF start = falling ? QPointF(x1, y1) : QPointF(x1, y2);
    const QPointF end = falling ? QPointF(x2, y2) : QPointF(x2, y1);
    const double ySign = falling ? 1 : -1;
    const double repeats = std::abs(length / patternLength);

    QPointF pen = start;
    double travelled = 0;
    // A length of 25 with dashes 10, 10 gives 1.25 repeats, so the loop runs twice and yields 0 to
    // 10 and 20 to 25. The piece that would reach 30 is cut at the end point, and later ones
    // collapse to nothing.
    for (int k = 0; k < repeats; ++k) {
        for (int i = 0; i < dashes.size(); ++i) {
            travelled += dashes.at(i);
            QPointF next = start + QPointF(travelled * stepX, ySign * travelled * stepY);
            if (travelled > length)
                next = end;
            if (i % 2 == 0 && next != pen)
                segments.append(QLineF(pen, next));
            pen = next;
        }
    }
    return segments;
}

void QTXDashedLine::paintEvent(QPaintEvent *)
{
    const double w = width();
    const bool horizontal = m_yFrom == m_yTo;
    const double y1 = horizontal ? height() / 2.0 : 0;
    const double y2 = horizontal ? y1 : height();
    // Only the order of the end points counts, not their distance: (0, 0) to (5, 5) falls in
    // either direction, (0, 5) to (5, 0) rises.
    const bool falling = (m_xFrom <= m_xTo) == (m_yFrom <= m_yTo);
    const QList<QLineF> segments = dashSegments(0, y1, w, y2, falling, m_dashes);
    if (segments.isEmpty())
        return;
    QPainter p(this);
    QPen pen(m_stroke, m_weight);
    // Qt's default square cap would lengthen each dash by half the weight at both ends and eat
    // into the gaps.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLines(segments);
}

} // namespace qtx

#include "moc_QTXDashedLine.cpp"
