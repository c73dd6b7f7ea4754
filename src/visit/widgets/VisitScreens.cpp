#include "visit/widgets/VisitScreens.h"

#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/widgets/ZorvikMobileApp.h"
#include "visit/widgets/VisitMainView.h"

namespace qtx {

void VisitScreens::registerScreens(ZorvikMobileApp &app, const ScreenServices &services)
{
    app.registerView(QString(ScreenNames::VISIT_MAIN_VIEW),
        [services] { return new VisitMainView(services.database, services.session, services.clock); });
}

} // namespace qtx
