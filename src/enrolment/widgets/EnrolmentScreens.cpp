/*
 * Registers the enrolment and login screens as factories that build a new widget when called. Each
 * factory that needs the services holds its own copy of the ScreenServices, so the caller's struct
 * may go away, but the database, session and clock it refers to must stay alive. Network access is
 * asked for inside the factories, not at registration, so registering alone does not request it.
 */
#include "enrolment/widgets/EnrolmentScreens.h"

#include "enrolment/AdminServerList.h"
#include "enrolment/InterfaceLanguages.h"
#include "enrolment/widgets/LoginView.h"
#include "enrolment/widgets/QTXActivationView.h"
#include "enrolment/widgets/QTXAdminLoginView.h"
#include "enrolment/widgets/QTXInitialLoginView.h"
#include "enrolment/widgets/QTXSetPinView.h"
#include "enrolment/widgets/ReportDownloader.h"
#include "platform/ui/FileChooser.h"
#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/widgets/ZorvikMobileApp.h"

namespace qtx {

void EnrolmentScreens::registerScreens(
    ZorvikMobileApp &app, const ScreenServices &services, const Options &options)
{
    QStringList locales;
    for (const InterfaceLanguage &language : interfaceLanguages())
        locales.append(QString(language.locale));
    app.setSelectableLocales(locales);
    app.registerView(QString(ScreenNames::ACTIVATION_VIEW), [services] {
        return new QTXActivationView(services.database, services.session, services.networkAccess());
    });
    // The tick is copied by value, because the options reference is not valid once this function
    // has returned and its caller's object is gone.
    app.registerView(QString(ScreenNames::INITIAL_LOGIN_VIEW), [services, tick = options.lockoutTickMs] {
        return new QTXInitialLoginView(services.database, services.session, tick, services.networkAccess());
    });
    app.registerView(QString(ScreenNames::SET_PIN_VIEW), [services, iterations = options.pinIterations] {
        return new QTXSetPinView(services.database, services.session, iterations);
    });
    app.registerView(QString(ScreenNames::LOGIN_VIEW),
        [services] { return new LoginView(services.database, services.clock); });
    app.registerView(QString(ScreenNames::REPORT_DOWNLOADER), [] { return new ReportDownloader; });
    // The server list is read at each opening, so a changed settings.ini counts without a restart.
    FileChooser *files = services.fileChooser ? services.fileChooser : &FileChooser::system();
    app.registerView(QString(ScreenNames::ADMIN_LOGIN_VIEW), [services, files] {
        return new QTXAdminLoginView(services.database, services.session, AdminServerList::fromSettings(),
            *files, services.networkAccess());
    });
}

} // namespace qtx
