#include "controls/widgets/FormFrame.h"

#include "platform/ui/StyleRegistry.h"

#include <QPainter>
#include <QtMath>

namespace qtx {

using namespace Qt::StringLiterals;

double FormFrame::styleScale()
{
    const double s = StyleRegistry::instance().number(StyleRegistry::GLOBAL, u"scaleFactor"_s, 1);
    return s > 0 ? s : 1;
}

int FormFrame::margin(double scale)
{
    return qCeil(1.2 * scale);
}

void FormFrame::paint(QPainter &painter, const QRectF &area, double scale, bool error)
{
    if (area.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = 1.2 * scale;
    QPen pen(QColor(error ? ERROR_COLOR : NORMAL_COLOR), line);
    pen.setCosmetic(false);
    painter.setPen(pen);
    painter.setBrush(QColor(0xFFFFFF));
    // Centred in the margin around the area, so the whole line lies outside it.
    const double m = margin(scale);
    const QRectF aligned = area.adjusted(line / 2 - m, line / 2 - m, m - line / 2, m - line / 2);
    // A corner ellipse 9 × scale wide, as the single-line inputs draw theirs.
    painter.drawRoundedRect(aligned, 4.5 * scale, 4.5 * scale);
    painter.restore();
}

} // namespace qtx
