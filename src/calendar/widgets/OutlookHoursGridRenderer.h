#pragma once

#include "calendar/widgets/DesktopCalendarRenderers.h"

namespace qtx {

// The desktop theme's hour column: a blue strip and a pale field, each hour
// in large two-digit figures with a small "00" beside them.
class OutlookHoursGridRenderer : public DesktopHoursGridRenderer
{
public:
    static constexpr QRgb STRIP = 0x93B4DE;
    static constexpr QRgb FIELD = 0xE3EFFF;
    static constexpr QRgb LINES = 0x6F9AD3;
    static constexpr int STRIP_WIDTH = 10;

    [[nodiscard]] QList<Label> labels(const DesktopCalendar &calendar, double width) const override;
    void draw(QPainter &painter, const QRectF &rect, const DesktopCalendar &calendar) const override;
};

} // namespace qtx
