// The entry points of the online module (OnlineModule loads it).

#include "app/OnlineModule.h"

#include <QNetworkInformation>

extern "C" Q_DECL_EXPORT void qtx_online_screens(qtx::ZorvikMobileApp &app, qtx::Database &database,
    const qtx::EnrolmentScreens::Options &options, QHash<QString, qtx::QtxViewNavigator::Factory> &screens)
{
    static_assert(std::is_same_v<decltype(&qtx_online_screens), qtx::OnlineModule::ScreensEntry>);
    screens = qtx::EnrolmentScreens::onlineScreens(app, database, options);
}

// Downloads resume when the network comes back; without a backend they only
// learn of it through their own stall timers.
extern "C" Q_DECL_EXPORT void qtx_online_watch_network()
{
    static_assert(std::is_same_v<decltype(&qtx_online_watch_network), qtx::OnlineModule::WatchEntry>);
    QNetworkInformation::loadDefaultBackend();
}
