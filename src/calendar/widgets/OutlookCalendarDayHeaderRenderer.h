#pragma once

#include "calendar/widgets/DesktopCalendarRenderers.h"

namespace qtx {

// The desktop theme's day header: a blue band over the header colour with
// the day number and the weekday's name; today's band and outline orange.
class OutlookCalendarDayHeaderRenderer : public DesktopDayHeaderRenderer
{
public:
    static constexpr int BAND_HEIGHT = 16;
    static constexpr QRgb BAND_TOP = 0xE3EBF6;
    static constexpr QRgb BAND_BOTTOM = 0x0967BF;
    static constexpr QRgb TODAY_TOP = 0xF7CF71;
    static constexpr QRgb TODAY_BOTTOM = 0xEE9311;

    void draw(QPainter &painter, const QRectF &rect, const DesktopDay &day,
        const DesktopCalendar &calendar) const override;
};

} // namespace qtx
