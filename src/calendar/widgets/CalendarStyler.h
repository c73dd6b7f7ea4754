#pragma once

class QCalendarWidget;

namespace qtx {

class DesktopCalendar;
class MobileCalendar;

// The application's settings of its calendar controls.
class CalendarStyler
{
public:
    CalendarStyler() = delete;

    // Bars scaled by the device's density; a whole day as high as the
    // control, so the hour height follows the control's current height.
    static void applyMobileTheme(MobileCalendar &calendar);
    // The colours of the small month calendar of a date field.
    static void applyMiniCalendarStyle(QCalendarWidget &calendar);
    // The desktop calendar's colours, renderers and measures.
    static void applyOutlookTheme(DesktopCalendar &calendar);
};

} // namespace qtx
