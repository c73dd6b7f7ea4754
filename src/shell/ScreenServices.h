#pragma once

#include "platform/core/Clock.h"

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace qtx {

class Database;
class FileChooser;
class InstallerPlatform;
class Session;

// What every screen library builds its screens with. The composition root
// fills one for the process and hands it to each library's registerScreens;
// a test fills its own. The screens keep what it names for as long as they
// live, so each of them must outlive the application object.
struct ScreenServices {
    // The process's one database: a restore, a synchronisation's swap or a
    // chosen file replaces its file, never the object.
    Database &database;
    // The signed-in auditor: user name, language, profile, sync address.
    Session &session;
    const Clock &clock = Clock::system();
    // Gives the network access manager for a screen's clients as the screen
    // is built; unset, or giving none, means the process's one, which is made
    // when it is first used.
    std::function<QNetworkAccessManager *()> network = {};
    // Where a screen asks for a file; the platform's dialog when unset.
    FileChooser *fileChooser = nullptr;
    // What starts a found update; the desktop's own when unset.
    std::shared_ptr<InstallerPlatform> installer = {};

    [[nodiscard]] QNetworkAccessManager *networkAccess() const { return network ? network() : nullptr; }
};

} // namespace qtx
