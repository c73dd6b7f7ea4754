/*
 * Fills the widget's rectangle with one colour and opacity, which the setters store and announce
 * before asking for a repaint. A subclass rounds the corners by overriding cornerEllipse.
 */
#include "controls/widgets/QTXColouredGroup.h"

#include "platform/events/EventTarget.h"

#include <QPainter>
#include <QPainterPath>

namespace qtx {

using namespace Qt::StringLiterals;

QTXColouredGroup::QTXColouredGroup(QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void QTXColouredGroup::setBgColor(QRgb rgb)
{
    // Alpha bits are dropped first, so 0xFF000000 also counts as 0 and is ignored.
    rgb &= 0xFFFFFF;
    if (rgb == 0)
        return;
    m_bgColor = rgb;
    EventTarget::announceChange(this, u"bgColor"_s);
    update();
}

void QTXColouredGroup::setBgAlpha(double alpha)
{
    // qFuzzyCompare is relative and unreliable around 0, hence the shift by 1.
    if (qFuzzyCompare(alpha + 1, m_bgAlpha + 1))
        return;
    m_bgAlpha = alpha;
    EventTarget::announceChange(this, u"bgAlpha"_s);
    update();
}

void QTXColouredGroup::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor fill = QColor::fromRgb(m_bgColor);
    fill.setAlphaF(static_cast<float>(qBound(0.0, m_bgAlpha, 1.0)));
    const double ellipse = cornerEllipse();
    if (ellipse <= 0) {
        p.fillRect(rect(), fill);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The ellipse is a diameter, but addRoundedRect takes radii: 4 becomes 2.
    path.addRoundedRect(QRectF(rect()), ellipse / 2, ellipse / 2);
    p.fillPath(path, fill);
}

} // namespace qtx

#include "moc_QTXColouredGroup.cpp"
