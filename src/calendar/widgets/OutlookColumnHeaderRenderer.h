#pragma once

#include "calendar/widgets/DesktopCalendarRenderers.h"

namespace qtx {

// The desktop theme's column header: a gradient from the header blue to the
// column's own colour, or to nothing for a column without one.
class OutlookColumnHeaderRenderer : public DesktopColumnHeaderRenderer
{
public:
    static constexpr QRgb TOP = 0xA5BFE1;

    void draw(QPainter &painter, const QRectF &rect, const QString &title, const QColor &colour,
        const DesktopCalendar &calendar) const override;
};

} // namespace qtx
