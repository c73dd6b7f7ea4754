#include "controls/widgets/FormFrame.h"

#include "platform/ui/StyleRegistry.h"

#include <QPainter>

namespace qtx {

using namespace Qt::StringLiterals;

double FormFrame::styleScale()
{
    const double s = StyleRegistry::instance().number(StyleRegistry::GLOBAL, u"scaleFactor"_s, 1);
    return s > 0 ? s : 1;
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
    // Inset by half the line, so the whole line lies on the area and lands on whole pixels.
    const QRectF aligned = area.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    // A corner ellipse 9 × scale wide, as the single-line inputs draw theirs.
    painter.drawRoundedRect(aligned, 4.5 * scale, 4.5 * scale);
    painter.restore();
}

} // namespace qtx
