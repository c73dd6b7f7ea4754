/*
 * Registers the screens that work from the local database, and names those left to the online
 * half. Registration only stores factories; a screen is built when its factory is called. The
 * factories keep plain pointers to the database and the clock, so both must outlive the
 * application's use of them. The two functions belong together: no name in onlineScreenNames is
 * registered by registerLocalScreens, and a screen that moves between the halves has to change in
 * both.
 */
#include "enrolment/InterfaceLanguages.h"
#include "enrolment/QueryPagePassword.h"
#include "enrolment/widgets/AdminPage.h"
#include "enrolment/widgets/EnrolmentScreens.h"
#include "enrolment/widgets/LoginView.h"
#include "enrolment/widgets/QTXHomeView.h"
#include "enrolment/widgets/QTXSetPinView.h"
#include "enrolment/widgets/ReportDownloader.h"
#include "enrolment/widgets/ZVAlertDetailView.h"
#include "platform/core/AppSettings.h"
#include "platform/core/Clock.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/ZorvikMobileApp.h"

// Kept apart from the online half: whatever this file references is linked
// into every start, and nothing here may reach the network stack.

namespace qtx {

void EnrolmentScreens::registerLocalScreens(ZorvikMobileApp &app, Database &database, const Options &options)
{
    // Without a clock in the options the system clock serves, so the factories below can
    // dereference the pointer unchecked.
    const Clock *clock = options.clock ? options.clock : &Clock::system();
    QStringList locales;
    for (const InterfaceLanguage &language : interfaceLanguages())
        locales.append(QString(language.locale));
    app.setSelectableLocales(locales);
    Database *db = &database;
    app.registerView(QString(ScreenNames::SET_PIN_VIEW),
        [db, iterations = options.pinIterations] { return new QTXSetPinView(*db, iterations); });
    app.registerView(QString(ScreenNames::LOGIN_VIEW), [db, clock] { return new LoginView(*db, *clock); });
    app.registerView(QString(ScreenNames::REPORT_DOWNLOADER), [] { return new ReportDownloader; });
    app.registerView(QString(ScreenNames::HOME_VIEW), [db] { return new QTXHomeView(*db); });
    app.registerView(QString(ScreenNames::ALERT_DETAIL_VIEW), [db] { return new ZVAlertDetailView(*db); });
    // The settings are read at each opening, so a changed settings.ini counts without a restart.
    app.registerView(QString(ScreenNames::ADMIN_PAGE), [db, clock] {
        return new AdminPage(*db, AppSettings::text(QString(QueryPagePassword::SETTING)), *clock);
    });
}

const QStringList &EnrolmentScreens::onlineScreenNames()
{
    // Built once at the first call and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const QStringList names{
        QString(ScreenNames::ACTIVATION_VIEW),
        QString(ScreenNames::INITIAL_LOGIN_VIEW),
        QString(ScreenNames::CONTACT_SUPPORT_VIEW),
        QString(ScreenNames::SYNCHRONIZE_VIEW),
        QString(ScreenNames::ADMIN_LOGIN_VIEW),
        QString(ScreenNames::SETTING_VIEW),
    };
    return names;
}

} // namespace qtx
