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
#include "sync/ResumableDownloaderClient.h"

#include <QPointer>

#include <memory>

namespace qtx {

void EnrolmentScreens::registerScreens(ZorvikMobileApp &app, Database &database, const Options &options)
{
    const Clock *clock = options.clock ? options.clock : &Clock::system();
    QNetworkAccessManager *network = options.network;
    QStringList locales;
    for (const QTXActivationView::Language &language : QTXActivationView::languages())
        locales.append(QString(language.locale));
    app.setSelectableLocales(locales);
    Database *db = &database;
    app.registerView(
        QString(ScreenNames::ACTIVATION_VIEW), [db, network] { return new QTXActivationView(*db, network); });
    app.registerView(QString(ScreenNames::INITIAL_LOGIN_VIEW),
        [db, tick = options.lockoutTickMs, network] { return new QTXInitialLoginView(*db, tick, network); });
    app.registerView(QString(ScreenNames::SET_PIN_VIEW),
        [db, iterations = options.pinIterations] { return new QTXSetPinView(*db, iterations); });
    app.registerView(QString(ScreenNames::LOGIN_VIEW), [db, clock] { return new LoginView(*db, *clock); });
    app.registerView(QString(ScreenNames::REPORT_DOWNLOADER), [] { return new ReportDownloader; });
    app.registerView(QString(ScreenNames::HOME_VIEW), [db] { return new QTXHomeView(*db); });
    app.registerView(
        QString(ScreenNames::CONTACT_SUPPORT_VIEW), [db] { return new QTXContactSupportView(*db); });
    app.registerView(QString(ScreenNames::SYNCHRONIZE_VIEW), [db, network, installer = options.installer] {
        return new QTXSynchronizeView(*db, network, installer);
    });
    app.registerView(QString(ScreenNames::ALERT_DETAIL_VIEW), [db] { return new ZVAlertDetailView(*db); });
    // The settings are read at each opening, so a changed settings.ini counts without a restart.
    app.registerView(QString(ScreenNames::ADMIN_PAGE), [db, clock] {
        return new AdminPage(*db, AppSettings::text(QString(QueryPagePassword::SETTING)), *clock);
    });
    FileChooser *files = options.fileChooser ? options.fileChooser : &FileChooser::system();
    app.registerView(QString(ScreenNames::ADMIN_LOGIN_VIEW), [db, files, network] {
        return new QTXAdminLoginView(*db, AdminServerList::fromSettings(), *files, network);
    });

    // The font download lives as long as the application, so it outlives the
    // window and the screen that started it. It is made when the settings
    // screen first opens: a start that never opens it builds no network access.
    const QTXSettingView::Options settings{.fonts = options.settingsReportFont,
        .preferences = options.settingsPreferences,
        .cameras = options.cameras};
    auto fontDownload = std::make_shared<QPointer<ReportFontDownload>>();
    ZorvikMobileApp *owner = &app;
    app.registerView(QString(ScreenNames::SETTING_VIEW),
        [db, settings, fontDownload, owner, network, host = options.downloadHost] {
            QTXSettingView::Options opened = settings;
            if (opened.fonts) {
                if (!*fontDownload) {
                    auto *downloader
                        = new ResumableDownloaderClient(network ? network : NetworkAccess::manager());
                    *fontDownload = new ReportFontDownload(host, downloader, owner);
                }
                opened.fontDownload = *fontDownload;
            }
            return new QTXSettingView(db, opened);
        });
}

} // namespace qtx
