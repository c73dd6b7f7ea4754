/*
 * Ties each screen name to a factory, so a home, alert detail or synchronise screen is built when
 * its factory runs and not at registration.
 */
#include "home/widgets/HomeScreens.h"

#include "home/widgets/QTXHomeView.h"
#include "home/widgets/QTXSynchronizeView.h"
#include "home/widgets/ZVAlertDetailView.h"
#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/widgets/ZorvikMobileApp.h"

namespace qtx {

void HomeScreens::registerScreens(ZorvikMobileApp &app, const ScreenServices &services)
{
    // The factories capture services by value, so the caller's struct need not outlive this call.
    app.registerView(QString(ScreenNames::HOME_VIEW),
        [services] { return new QTXHomeView(services.database, services.session); });
    app.registerView(QString(ScreenNames::ALERT_DETAIL_VIEW),
        [services] { return new ZVAlertDetailView(services.database, services.session); });
    // networkAccess() is called when the screen is built, not here.
    app.registerView(QString(ScreenNames::SYNCHRONIZE_VIEW), [services] {
        return new QTXSynchronizeView(
            services.database, services.session, services.networkAccess(), services.installer);
    });
}

} // namespace qtx
