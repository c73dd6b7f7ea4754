#include "settings/widgets/SettingsScreens.h"

#include "platform/core/AppSettings.h"
#include "platform/net/NetworkAccess.h"
#include "settings/QueryPagePassword.h"
#include "settings/ReportFontDownload.h"
#include "settings/widgets/AdminPage.h"
#include "settings/widgets/QTXContactSupportView.h"
#include "settings/widgets/QTXSettingView.h"
#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/widgets/ZorvikMobileApp.h"
#include "sync/ResumableDownloaderClient.h"

#include <QPointer>

#include <memory>

namespace qtx {

void SettingsScreens::registerScreens(
    ZorvikMobileApp &app, const ScreenServices &services, const Options &options)
{
    app.registerView(QString(ScreenNames::CONTACT_SUPPORT_VIEW),
        [services] { return new QTXContactSupportView(services.database, services.session); });
    // The digest is read at each opening, so a changed settings.ini counts without a restart.
    app.registerView(QString(ScreenNames::ADMIN_PAGE), [services] {
        return new AdminPage(
            services.database, AppSettings::text(QString(QueryPagePassword::SETTING)), services.clock);
    });

    // The font download lives as long as the application, so it outlives the
    // window and the screen that started it. It is made when the settings
    // screen first opens: a start that never opens it builds no network access.
    const QTXSettingView::Options settings{.reportWindow = options.reportWindow,
        .reports = options.reports,
        .fonts = options.reportFont,
        .preferences = options.preferences,
        .cameras = options.cameras};
    auto fontDownload = std::make_shared<QPointer<ReportFontDownload>>();
    ZorvikMobileApp *owner = &app;
    app.registerView(QString(ScreenNames::SETTING_VIEW),
        [services, settings, fontDownload, owner, host = options.downloadHost] {
            QTXSettingView::Options opened = settings;
            if (opened.fonts) {
                if (!*fontDownload) {
                    QNetworkAccessManager *network = services.networkAccess();
                    auto *downloader
                        = new ResumableDownloaderClient(network ? network : NetworkAccess::manager());
                    *fontDownload = new ReportFontDownload(host, downloader, owner);
                }
                opened.fontDownload = *fontDownload;
            }
            return new QTXSettingView(&services.database, opened);
        });
}

} // namespace qtx
