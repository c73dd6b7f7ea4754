/*
 * Registers a factory for each listed screen name, which makes a new PlaceholderView carrying that
 * name whenever it is called.
 */
#include "shell/widgets/PlaceholderScreens.h"

#include "shell/ScreenNames.h"
#include "shell/widgets/PlaceholderView.h"
#include "shell/widgets/ZorvikMobileApp.h"

namespace qtx {

void PlaceholderScreens::registerScreens(ZorvikMobileApp &app)
{
    for (const QLatin1StringView name : {ScreenNames::LOGIN_VIEW, ScreenNames::ACTIVATION_VIEW,
             ScreenNames::HOME_VIEW, ScreenNames::ADMIN_LOGIN_VIEW, ScreenNames::SYNCHRONIZE_VIEW,
             ScreenNames::HOME_SEARCH_VIEW, ScreenNames::CALENDAR_VIEW, ScreenNames::SETTING_VIEW,
             ScreenNames::VISIT_MAIN_VIEW, ScreenNames::SCHEDULER_SCREEN}) {
        const QString screenName(name);
        // The lambda captures its own QString, because the loop's variables are gone by the time a
        // stored factory runs.
        app.registerView(screenName, [screenName] { return new PlaceholderView(screenName); });
    }
}

} // namespace qtx
