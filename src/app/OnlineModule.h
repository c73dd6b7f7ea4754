#pragma once

#include "enrolment/widgets/EnrolmentScreens.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QHash>
#include <QLibrary>
#include <QString>

namespace qtx {
class Database;
class ZorvikMobileApp;
} // namespace qtx

// The entry points, defined in OnlineEntry.cpp: in the module, or linked into
// the executable where the build makes no module (QTX_ONLINE_MODULE off). A
// definition that does not match these types does not compile.
extern "C" void qtx_online_screens(qtx::ZorvikMobileApp &app, qtx::Database &database,
    const qtx::EnrolmentScreens::Options &options, QHash<QString, qtx::QtxViewNavigator::Factory> &screens);
extern "C" void qtx_online_watch_network();

namespace qtx {

// The screens that talk to a server, with the clients and the network stack
// under them, are linked into a module of their own beside the executable
// ("zorvik-online"), so a start whose first screen reaches no server does not
// load the stack. The module is loaded when one of its screens first opens,
// or by watchNetwork, which the start calls once its first screen is shown.
// It is never unloaded: its screens' code must outlive every screen it built.
class OnlineModule
{
public:
    // The entry points the module exports, under these names.
    static constexpr const char *SCREENS_ENTRY = "qtx_online_screens";
    static constexpr const char *WATCH_ENTRY = "qtx_online_watch_network";
    using ScreensEntry = decltype(&qtx_online_screens);
    using WatchEntry = decltype(&qtx_online_watch_network);

    OnlineModule(Database &database, EnrolmentScreens::Options options);

    // Registers a stand-in under each online screen's name that loads the
    // module and builds the real screen; without the module the stand-in is
    // an UnavailableView, and the reason is logged.
    void registerScreens(ZorvikMobileApp &app);
    // Loads the module (if it is not yet) and has downloads follow the
    // network's reachability.
    void watchNetwork();

private:
    [[nodiscard]] bool load();
    [[nodiscard]] QTXMobileView *make(const QString &name);

    Database &m_database;
    EnrolmentScreens::Options m_options;
    ZorvikMobileApp *m_app = nullptr;
    QLibrary m_library;
    bool m_tried = false;
    bool m_loaded = false;
    WatchEntry m_watch = nullptr;
    QHash<QString, QtxViewNavigator::Factory> m_screens;
};

} // namespace qtx
