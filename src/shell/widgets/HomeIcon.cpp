/*
 * Paints a home symbol from three vector paths in one colour, fitted to the shorter side of the
 * widget. The styled scale factor affects only the preferred size; the drawing follows the actual
 * size.
 */
#include "shell/widgets/HomeIcon.h"

#include "platform/ui/StyleRegistry.h"

#include <QPainter>
#include <QPainterPath>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// The design is drawn on a 32 x 32 square.
constexpr double DESIGN = 32;
} // namespace

HomeIcon::HomeIcon(QWidget *parent)
    : QWidget(parent)
{
    const double s = StyleRegistry::instance().number(u"HomeIcon"_s, u"scaleFactor"_s, 1);
    // A zero or negative factor falls back to 1, as it would otherwise give an empty or invalid
    // size hint.
    m_scale = s > 0 ? s : 1;
}

void HomeIcon::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize HomeIcon::sizeHint() const
{
    const int side = qRound(DESIGN * m_scale);
    return {side, side};
}

void HomeIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Square and centred whatever the widget's own proportions.
    const double side = qMin(width(), height());
    // In a 64 x 40 widget the side is 40, so the drawing moves 12 to the right and is scaled by
    // 1.25.
    p.translate((width() - side) / 2, (height() - side) / 2);
    p.scale(side / DESIGN, side / DESIGN);
    QPainterPath roof;
    roof.moveTo(2, 16);
    roof.lineTo(16, 3);
    roof.lineTo(30, 16);
    roof.lineTo(27, 16);
    roof.lineTo(16, 6.5);
    roof.lineTo(5, 16);
    roof.closeSubpath();
    QPainterPath house;
    house.moveTo(7, 16);
    house.lineTo(16, 8);
    house.lineTo(25, 16);
    house.lineTo(25, 29);
    house.lineTo(7, 29);
    house.closeSubpath();
    QPainterPath door;
    door.addRect(13.5, 20, 5, 9);
    p.fillPath(roof, m_color);
    // The door is cut out of the house, so the background shows through it.
    p.fillPath(house.subtracted(door), m_color);
}

} // namespace qtx

#include "moc_HomeIcon.cpp"
