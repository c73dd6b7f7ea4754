/*
 * Paints a one-colour close glyph that is sized from the widget at each paint and repainted when
 * its colour changes.
 */
#include "answers/widgets/QTXCloseIcon.h"

#include "platform/events/EventTarget.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace qtx {

QTXCloseIcon::QTXCloseIcon(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void QTXCloseIcon::setScColor(quint32 colour)
{
    if (EventTarget::changeProperty(this, m_scColor, colour, u"scColor"_s))
        update();
}

void QTXCloseIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the low 24 bits count, so 0x80FF0000 paints the same opaque red as 0xFF0000.
    const QColor colour(QRgb(m_scColor & 0xFFFFFF));
    const double side = qMin(width(), height());
    // Centres the largest square: a 40 by 24 widget draws in a 24-pixel box at x 8.
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    // A filled disc with the cross cut out of it, so the glyph is one colour.
    QPainterPath disc;
    disc.addEllipse(box.adjusted(1, 1, -1, -1));
    QPainterPath cross;
    const double arm = side * 0.22;
    const double bar = side * 0.09;
    const QPointF c = box.center();
    for (double angle : {45.0, -45.0}) {
        QTransform turn;
        // Translating before rotating makes each bar turn about its own centre, which then lands
        // on the box's centre.
        turn.translate(c.x(), c.y());
        turn.rotate(angle);
        QPainterPath rect;
        rect.addRect(QRectF(-arm, -bar / 2, 2 * arm, bar));
        cross.addPath(turn.map(rect));
    }
    p.fillPath(disc.subtracted(cross.simplified()), colour);
}

} // namespace qtx

#include "moc_QTXCloseIcon.cpp"
