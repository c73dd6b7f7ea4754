#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QWidget>

namespace qtx {

// A line drawn as a dash pattern along its box, from corner to corner. The
// pattern lengths are pixels, dash, gap, dash, gap ... from the first entry;
// the pattern starts again at each repeat, and the last repeat is cut at the
// end point.
class QTXDashedLine : public QWidget
{
    Q_OBJECT

public:
    explicit QTXDashedLine(QWidget *parent = nullptr);

    [[nodiscard]] const QList<double> &dashes() const { return m_dashes; }
    void setDashes(const QList<double> &dashes);

    void setStroke(const QColor &colour, double weight);
    [[nodiscard]] QColor strokeColor() const { return m_stroke; }
    [[nodiscard]] double strokeWeight() const { return m_weight; }

    // The end points decide which way a slanted line runs in its box.
    void setEndPoints(double xFrom, double yFrom, double xTo, double yTo);

    // The dashes of a line whose box runs from (x1, y1) to (x2, y2); falling
    // lines go from the top-left corner, rising ones from the bottom-left.
    [[nodiscard]] static QList<QLineF> dashSegments(
        double x1, double y1, double x2, double y2, bool falling, const QList<double> &dashes);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_dashes{10, 10};
    QColor m_stroke = Qt::black;
    double m_weight = 1;
    double m_xFrom = 0, m_yFrom = 0, m_xTo = 1, m_yTo = 0;
};

} // namespace qtx
