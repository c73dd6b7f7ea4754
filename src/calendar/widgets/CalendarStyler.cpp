#include "calendar/widgets/CalendarStyler.h"

#include "calendar/widgets/CalendarItemRenderer.h"
#include "calendar/widgets/MobileCalendar.h"
#include "platform/core/AuditConstants.h"

#include <QCalendarWidget>
#include <QTextCharFormat>

using namespace Qt::StringLiterals;

namespace qtx {

void CalendarStyler::applyMobileTheme(MobileCalendar &calendar)
{
    const double s = AuditConstants::APP_SCALE_FACTOR() > 0 ? AuditConstants::APP_SCALE_FACTOR() : 1;
    calendar.setDayBarHeight(qRound(30 * s));
    calendar.setDayBarFontSize(14 * s);
    calendar.setBarHeight(qRound(55 * s));
    calendar.setBarFontSize(16 * s);
    if (calendar.height() > 0)
        calendar.setHourHeight(calendar.height() / 24.0);
    if (!dynamic_cast<const QTXMobileCalendarItemRenderer *>(calendar.renderer()))
        calendar.setRenderer(std::make_unique<QTXMobileCalendarItemRenderer>());
}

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

} // namespace qtx
