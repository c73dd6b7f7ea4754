#include "enrolment/widgets/EnrolmentScreens.h"

#include "enrolment/AdminServerList.h"
#include "enrolment/QueryPagePassword.h"
#include "enrolment/ReportFontDownload.h"
#include "enrolment/widgets/AdminPage.h"
#include "enrolment/widgets/LoginView.h"
#include "enrolment/widgets/QTXActivationView.h"
#include "enrolment/widgets/QTXAdminLoginView.h"
#include "enrolment/widgets/QTXContactSupportView.h"
#include "enrolment/widgets/QTXHomeView.h"
#include "enrolment/widgets/QTXInitialLoginView.h"
#include "enrolment/widgets/QTXSetPinView.h"
#include "enrolment/widgets/QTXSettingView.h"
#include "enrolment/widgets/QTXSynchronizeView.h"
#include "enrolment/widgets/ReportDownloader.h"
#include "enrolment/widgets/ZVAlertDetailView.h"
#include "platform/core/AppSettings.h"
#include "platform/core/Clock.h"
#include "platform/net/NetworkAccess.h"
#include "platform/ui/FileChooser.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/ZorvikMobileApp.h"
#include "state/NorvanHolder.h"
#include "sync/ResumableDownloaderClient.h"

namespace qtx {

void EnrolmentScreens::registerScreens(ZorvikMobileApp &app, const Options &options)
{
    const Clock *clock = options.clock ? options.clock : &Clock::system();
    QNetworkAccessManager *network = options.network;
    QStringList locales;
    for (const QTXActivationView::Language &language : QTXActivationView::languages())
        locales.append(QString(language.locale));
    app.setSelectableLocales(locales);
    app.registerView(
        QString(ScreenNames::ACTIVATION_VIEW), [network] { return new QTXActivationView(network); });
    app.registerView(QString(ScreenNames::INITIAL_LOGIN_VIEW),
        [tick = options.lockoutTickMs, network] { return new QTXInitialLoginView(tick, network); });
    app.registerView(QString(ScreenNames::SET_PIN_VIEW),
        [iterations = options.pinIterations] { return new QTXSetPinView(iterations); });
    app.registerView(QString(ScreenNames::LOGIN_VIEW), [clock] { return new LoginView(*clock); });
    app.registerView(QString(ScreenNames::REPORT_DOWNLOADER), [] { return new ReportDownloader; });
    app.registerView(QString(ScreenNames::HOME_VIEW), [] { return new QTXHomeView; });
    app.registerView(QString(ScreenNames::CONTACT_SUPPORT_VIEW), [] { return new QTXContactSupportView; });
    app.registerView(QString(ScreenNames::SYNCHRONIZE_VIEW),
        [network, installer = options.installer] { return new QTXSynchronizeView(network, installer); });
    app.registerView(QString(ScreenNames::ALERT_DETAIL_VIEW), [] { return new ZVAlertDetailView; });
    // The settings are read at each opening, so a changed settings.ini counts without a restart.
    app.registerView(QString(ScreenNames::ADMIN_PAGE), [clock] {
        return new AdminPage(
            *NorvanHolder::getDatabase(), AppSettings::text(QString(QueryPagePassword::SETTING)), *clock);
    });
    FileChooser *files = options.fileChooser ? options.fileChooser : &FileChooser::system();
    app.registerView(QString(ScreenNames::ADMIN_LOGIN_VIEW), [files, network] {
        return new QTXAdminLoginView(
            *NorvanHolder::getDatabase(), AdminServerList::fromSettings(), *files, network);
    });

    // The font download lives as long as the application, so it outlives the window that started it.
    QTXSettingView::Options settings{.fonts = options.settingsReportFont,
        .preferences = options.settingsPreferences,
        .cameras = options.cameras};
    if (options.settingsReportFont) {
        auto *downloader = new ResumableDownloaderClient(network ? network : NetworkAccess::manager());
        settings.fontDownload = new ReportFontDownload(options.downloadHost, downloader, &app);
    }
    app.registerView(QString(ScreenNames::SETTING_VIEW),
        [settings] { return new QTXSettingView(NorvanHolder::getDatabase(), settings); });
}

} // namespace qtx
