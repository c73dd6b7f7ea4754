#include "shell/widgets/QTXKeyCover.h"

#include "platform/core/AuditConstants.h"

#include <QMouseEvent>
#include <QPainter>

namespace qtx {

QTXKeyCover::QTXKeyCover(QWidget *parent)
    : QWidget(parent)
{ }

double QTXKeyCover::outlineWidth()
{
    return 1.2 * AuditConstants::APP_SCALE_FACTOR();
}

void QTXKeyCover::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor fill(0x8C8C8C);
    fill.setAlphaF(0.3f);
    // In bands: the raster engine hands a translucent fill of more rows than
    // these to its thread pool, which would start a thread per core for a
    // sheet that blends in a fraction of a millisecond on this thread (on the
    // first screen, the focused PIN field lays this cover at start-up).
    constexpr int BAND_ROWS = 64;
    for (int top = 0; top < height(); top += BAND_ROWS)
        p.fillRect(QRect(0, top, width(), qMin(BAND_ROWS, height() - top)), fill);
    QColor outline(0x8C8C8C);
    outline.setAlphaF(static_cast<float>(qMin(1.0, AuditConstants::APP_SCALE_FACTOR())));
    const double w = outlineWidth();
    p.setPen(QPen(outline, w));
    p.drawRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2));
}

void QTXKeyCover::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = true;
}

void QTXKeyCover::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_pressed && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    m_pressed = false;
}

} // namespace qtx

#include "moc_QTXKeyCover.cpp"
