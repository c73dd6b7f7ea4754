/*
 * Draws a two-state round mark and flips it on a left-button tap. The press handler records
 * whether a tap may have begun, and the release handler decides whether it counts, changes the
 * state and dispatches the event. Painting and sizeHint() share one scale and one box origin, so a
 * change to the drawn shape has to be matched in the size.
 */
#include "controls/widgets/MaterialCheckBox.h"

#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace qtx {

using namespace Qt::StringLiterals;

MaterialCheckBox::MaterialCheckBox(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

double MaterialCheckBox::scale()
{
    // A zero or negative factor falls back to 1, so the mark never collapses to nothing.
    const double s = AuditConstants::APP_SCALE_FACTOR();
    return s > 0 ? s : 1;
}

void MaterialCheckBox::setChecked(bool checked)
{
    if (!EventTarget::changeProperty(this, m_checked, checked, u"isChecked"_s))
        return;
    update();
}

QPointF MaterialCheckBox::boxOrigin() const
{
    return {12 * scale(), 12 * scale()};
}

QPointF MaterialCheckBox::markCentre() const
{
    return boxOrigin() + QPointF(8 * scale(), 8 * scale());
}

QSize MaterialCheckBox::sizeHint() const
{
    const double s = scale();
    // The disc reaches 28 × scale past the box's origin; the unscaled tick reaches (30, 30) and is 5 thick.
    const double reach = std::max(28 * s, 30 + 2.5);
    // At scale 1 the tick decides: 12 + 32.5 = 44.5, rounded up to 45. At scale 2 the disc does:
    // 24 + 56 = 80.
    const int side = static_cast<int>(std::ceil(12 * s + reach));
    return {side, side};
}

void MaterialCheckBox::paintEvent(QPaintEvent *)
{
    const double s = scale();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre = markCentre();
    // The ring is a black disc with a white one, smaller by 1 × scale in radius, laid over it.
    if (!m_checked) {
        painter.setBrush(QColor(Qt::black));
        painter.drawEllipse(centre, 20 * s, 20 * s);
        painter.setBrush(QColor(Qt::white));
        painter.drawEllipse(centre, 19 * s, 19 * s);
        return;
    }
    painter.setBrush(QColor(CHECKED_COLOR));
    painter.drawEllipse(centre, 20 * s, 20 * s);
    // Moves the origin for the tick only; the disc's centre is already in widget coordinates and
    // must be drawn before this.
    painter.translate(boxOrigin());
    painter.setPen(QPen(QColor(Qt::white), 5));
    painter.setBrush(Qt::NoBrush);
    const QPointF tick[] = {{2, 20}, {10, 30}, {30, 0}};
    painter.drawPolyline(tick, 3);
}

void MaterialCheckBox::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void MaterialCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release outside the widget, or one after a press of another button, changes nothing.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (!tap)
        return;
    setChecked(!m_checked);
    Event changed(CHECK_STATE_CHANGED, true, false);
    EventTarget::dispatchEvent(this, changed);
}

} // namespace qtx

#include "moc_MaterialCheckBox.cpp"
