/*
 * Writes fixed measures, colours and renderers into calendar controls that the caller owns. It
 * keeps no state, so a control holds whatever the last call gave it. The mobile measures depend on
 * the scale factor and the control's height at the time of the call, so they have to be applied
 * again when either changes.
 */
#include "calendar/widgets/CalendarStyler.h"

#include "calendar/widgets/CalendarItemRenderer.h"
#include "calendar/widgets/DesktopCalendar.h"
#include "calendar/widgets/MobileCalendar.h"
#include "calendar/widgets/OutlookCalendarDayCellRenderer.h"
#include "calendar/widgets/OutlookCalendarDayHeaderRenderer.h"
#include "calendar/widgets/OutlookColumnHeaderRenderer.h"
#include "calendar/widgets/OutlookHoursGridRenderer.h"
#include "calendar/widgets/OutlookItemRenderer.h"
#include "platform/core/AuditConstants.h"

#include <QCalendarWidget>
#include <QTextCharFormat>

using namespace Qt::StringLiterals;

namespace qtx {

void CalendarStyler::applyMobileTheme(MobileCalendar &calendar)
{
    // A factor of zero or less counts as 1, so the bars keep a height. At 1.5 the day bar is 45
    // high and the other bar qRound(82.5) = 83.
    const double s = AuditConstants::APP_SCALE_FACTOR() > 0 ? AuditConstants::APP_SCALE_FACTOR() : 1;
    calendar.setDayBarHeight(qRound(30 * s));
    calendar.setDayBarFontSize(14 * s);
    calendar.setBarHeight(qRound(55 * s));
    calendar.setBarFontSize(16 * s);
    // A control without a height keeps its hour height instead of getting zero; one 720 high gets
    // 30 per hour.
    if (calendar.height() > 0)
        calendar.setHourHeight(calendar.height() / 24.0);
    // Repeated calls keep a renderer that already has this type. The cast also fails on null, so a
    // calendar without a renderer gets one.
    if (!dynamic_cast<const QTXMobileCalendarItemRenderer *>(calendar.renderer()))
        calendar.setRenderer(std::make_unique<QTXMobileCalendarItemRenderer>());
}

// The sheet replaces any set on this widget before. qt_calendar_navigationbar is the object name
// Qt gives the header inside its calendar, so the header's rule depends on that name.
void CalendarStyler::applyMiniCalendarStyle(QCalendarWidget &calendar)
{
    // Cells with items are the date field's business; the calendar widget
    // shows the pointer's cell and the header in these colours.
    calendar.setStyleSheet(
        u"QCalendarWidget { background: #FFFFFF; border: 1px solid #99CCFF; }"
        "QCalendarWidget QWidget#qt_calendar_navigationbar { background: qlineargradient(x1:0, y1:0, x2:0, "
        "y2:1, "
        "stop:0 #CCCCCC, stop:1 #999999); }"
        "QCalendarWidget QAbstractItemView { background: #FFFFFF; selection-background-color: #FFFFCC; "
        "selection-color: #000000; }"
        "QCalendarWidget QAbstractItemView:item:hover { background: #FFFF99; }"_s);
}

void CalendarStyler::applyOutlookTheme(DesktopCalendar &calendar)
{
    // Starting from the calendar's present theme keeps the values of members that are not set
    // below.
    DesktopCalendarTheme theme = calendar.theme();
    // QColor ignores the alpha byte of a plain RGB number, so these six-digit values are opaque.
    theme.hoursBarBackground = QColor(0xE5E3E3);
    theme.inactiveDayCell = QColor(0xE5E3E3);
    theme.inactiveDayHeader = QColor(0xE5E3E3);
    theme.dayCell = QColor(0xE6EDF7);
    theme.todayDayCell = QColor(0xE6EDF7);
    theme.dayHeader = QColor(0xA5BFE1);
    theme.todayDayHeader = QColor(0xA5BFE1);
    theme.dayHeaderBorder = QColor(0x5D8CC9);
    theme.daysBarBorder = QColor(0x5D8CC9);
    theme.dayCellBorder = QColor(0x5D8CC9);
    theme.daysBarBackground = QColor(0xE3EFFF);
    theme.mouseSelection = QColor(0x294C7A);
    theme.monthHeaderBackground = QColor(0xA5BFE1);
    theme.highlightedRange = QColor(0xFFFFFF);
    theme.keepsSelection = true;
    theme.hoursGridWidth = 60;
    theme.itemMargin = 0;
    theme.leftItemMargin = 0;
    theme.rightItemMargin = 10;
    theme.dayHeaderHeight = 40;
    theme.weekNumbersInTimeViews = false;
    calendar.setTheme(theme);
    // Each call hands over new renderers, unlike the mobile theme, which keeps a fitting one.
    calendar.setHoursGridRenderer(std::make_unique<OutlookHoursGridRenderer>());
    calendar.setItemRenderer(std::make_unique<OutlookItemRenderer>());
    calendar.setDayCellRenderer(std::make_unique<OutlookCalendarDayCellRenderer>());
    calendar.setDayHeaderRenderer(std::make_unique<OutlookCalendarDayHeaderRenderer>());
    calendar.setColumnHeaderRenderer(std::make_unique<OutlookColumnHeaderRenderer>());
}

} // namespace qtx
