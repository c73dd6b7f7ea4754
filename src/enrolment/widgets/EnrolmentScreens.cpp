#include "enrolment/widgets/EnrolmentScreens.h"

#include "enrolment/AdminServerList.h"
#include "enrolment/ReportFontDownload.h"
#include "enrolment/widgets/QTXActivationView.h"
#include "enrolment/widgets/QTXAdminLoginView.h"
#include "enrolment/widgets/QTXContactSupportView.h"
#include "enrolment/widgets/QTXInitialLoginView.h"
#include "enrolment/widgets/QTXSettingView.h"
#include "enrolment/widgets/QTXSynchronizeView.h"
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
    registerLocalScreens(app, database, options);
    const QHash<QString, QtxViewNavigator::Factory> online = onlineScreens(app, database, options);
    for (auto it = online.cbegin(); it != online.cend(); ++it)
        app.registerView(it.key(), it.value());
}

QHash<QString, QtxViewNavigator::Factory> EnrolmentScreens::onlineScreens(
    ZorvikMobileApp &app, Database &database, const Options &options)
{
    QNetworkAccessManager *network = options.network;
    Database *db = &database;
    QHash<QString, QtxViewNavigator::Factory> screens;
    screens.insert(
        QString(ScreenNames::ACTIVATION_VIEW), [db, network] { return new QTXActivationView(*db, network); });
    screens.insert(QString(ScreenNames::INITIAL_LOGIN_VIEW),
        [db, tick = options.lockoutTickMs, network] { return new QTXInitialLoginView(*db, tick, network); });
    screens.insert(
        QString(ScreenNames::CONTACT_SUPPORT_VIEW), [db] { return new QTXContactSupportView(*db); });
    screens.insert(QString(ScreenNames::SYNCHRONIZE_VIEW), [db, network, installer = options.installer] {
        return new QTXSynchronizeView(*db, network, installer);
    });
    FileChooser *files = options.fileChooser ? options.fileChooser : &FileChooser::system();
    screens.insert(QString(ScreenNames::ADMIN_LOGIN_VIEW), [db, files, network] {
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
    screens.insert(QString(ScreenNames::SETTING_VIEW),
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
    return screens;
}

} // namespace qtx
