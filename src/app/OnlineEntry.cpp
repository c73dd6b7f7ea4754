// The entry points of the online screens, which OnlineModule finds in the
// module or, where the build makes none, linked into the executable.

#include "app/OnlineModule.h"

#include <QNetworkInformation>

extern "C" Q_DECL_EXPORT void qtx_online_screens(qtx::ZorvikMobileApp &app, qtx::Database &database,
    const qtx::EnrolmentScreens::Options &options, QHash<QString, qtx::QtxViewNavigator::Factory> &screens)
{
    screens = qtx::EnrolmentScreens::onlineScreens(app, database, options);
}

// Downloads resume when the network comes back; without a backend they only
// learn of it through their own stall timers.
extern "C" Q_DECL_EXPORT void qtx_online_watch_network()
{
    QNetworkInformation::loadDefaultBackend();
}
