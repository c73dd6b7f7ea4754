/*
 * Paints the whole bar itself instead of leaving it to the widget style. setProgress stores level
 * and total, fillRatio reduces them to a clamped share, and paintEvent uses that share as the
 * width of the fill. In indeterminate mode a 40 ms timer moves m_offset, and paintEvent draws
 * slanted stripes shifted by it instead.
 */
#include "controls/widgets/QtxProgressBar.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace qtx {

QtxProgressBar::QtxProgressBar(QWidget *parent)
    : QProgressBar(parent)
    , m_timer(new QTimer(this))
{
    setTextVisible(false);
    setRange(0, 1000);
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_offset = (m_offset + 1) % MOVE_INTERVAL;
        update();
    });
}

QSize QtxProgressBar::sizeHint() const
{
    return {200, 14};
}

void QtxProgressBar::setProgress(double level, double total)
{
    m_level = level;
    m_total = total;
    // Level 25 of 200 gives 0.125, so the base class value becomes 125 of 1000.
    setValue(qRound(fillRatio() * 1000));
    update();
}

double QtxProgressBar::fillRatio() const
{
    if (m_indeterminate || m_total <= 0)
        return 0;
    return qBound(0.0, m_level / m_total, 1.0);
}

void QtxProgressBar::setIndeterminate(bool on)
{
    if (on == m_indeterminate)
        return;
    m_indeterminate = on;
    m_offset = 0;
    if (on)
        m_timer->start();
    else
        m_timer->stop();
    update();
}

void QtxProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(track, radius, radius);
    p.fillPath(shape, QColor(0xE3E4E6));
    p.setPen(QPen(QColor(0xB1B2B1), 1));
    p.drawPath(shape);
    // Clipping comes after the outline, whose outer half it would otherwise cut away; the stripes
    // or fill drawn next then keep to the rounded ends.
    p.setClipPath(shape);
    if (m_indeterminate) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3A9CCD));
        const double h = track.height();
        // Stripes stand 14 pixels apart, the length at which m_offset wraps, so going from 13 to 0
        // looks like one more single-pixel step.
        for (double x = -2 * MOVE_INTERVAL + m_offset; x < width() + h; x += MOVE_INTERVAL) {
            QPolygonF stripe;
            stripe << QPointF(x, h) << QPointF(x + MOVE_INTERVAL / 2.0, h)
                   << QPointF(x + MOVE_INTERVAL / 2.0 + h, 0) << QPointF(x + h, 0);
            p.drawPolygon(stripe);
        }
        return;
    }
    QRectF fill = track;
    fill.setWidth(track.width() * fillRatio());
    p.fillRect(fill, QColor(0x2E89C2));
}

} // namespace qtx

#include "moc_QtxProgressBar.cpp"
