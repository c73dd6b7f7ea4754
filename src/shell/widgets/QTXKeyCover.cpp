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
    p.fillRect(rect(), fill);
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
