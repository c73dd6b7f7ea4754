#pragma once

#include "calendar/widgets/DesktopCalendarRenderers.h"

#include <QImage>

namespace qtx {

// The desktop theme's day cell: the blocked time of the day hatched under
// the cell's own content, and today outlined in orange.
class OutlookCalendarDayCellRenderer : public DesktopDayCellRenderer
{
public:
    static constexpr QRgb TODAY_OUTLINE = 0xEE9311;

    OutlookCalendarDayCellRenderer();

    // The 8x8 hatch that marks time that cannot be taken.
    [[nodiscard]] static const QImage &invalidRangeTile();

    void draw(QPainter &painter, const QRectF &rect, const DesktopDay &day,
        const DesktopCalendar &calendar) const override;
};

} // namespace qtx
