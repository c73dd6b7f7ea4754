/*
 * Gives the app one factory for the calendar screen and one for the scheduler screen, passing
 * functions that build views rather than finished views. The desktop or mobile layout is chosen
 * once, during registration, so the factory kept under the calendar's name does not ask the
 * settings again.
 */
#include "calendar/widgets/CalendarScreens.h"

#include "calendar/widgets/QTXCalendarView.h"
#include "calendar/widgets/QTXDesktopCalendarView.h"
#include "calendar/widgets/QTXSchedulerScreen.h"
#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/widgets/ZorvikMobileApp.h"

namespace qtx {

void CalendarScreens::registerScreens(ZorvikMobileApp &app, const ScreenServices &services)
{
    // The calendar screen uses the mobile layout unless the settings ask for the desktop one.
    if (QTXDesktopCalendarView::isWanted()) {
        // Capturing services by value copies the struct, so the factory does not depend on the
        // caller's reference staying alive.
        app.registerView(QString(ScreenNames::CALENDAR_VIEW), [services] {
            return new QTXDesktopCalendarView(
                services.database, services.session, services.clock, services.fileChooser);
        });
    } else {
        app.registerView(QString(ScreenNames::CALENDAR_VIEW),
            [services] { return new QTXCalendarView(services.database, services.session, services.clock); });
    }
    app.registerView(QString(ScreenNames::SCHEDULER_SCREEN),
        [services] { return new QTXSchedulerScreen(services.database, services.session, services.clock); });
}

} // namespace qtx
