#pragma once

#include "enrolment/PinDigest.h"
#include "state/CapabilitiesHolder.h"

#include <QStringList>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace qtx {

class Clock;
class Database;
class FileChooser;
class InstallerPlatform;
class ZorvikMobileApp;

// The enrolment and login screens under their names: activation, credential
// login, set PIN, PIN login, the report-install prompt, home, contact support,
// the manual synchronisation, settings, the hidden query page and the
// administrator start screen.
class EnrolmentScreens
{
public:
    struct Options {
        const Clock *clock = nullptr; // the wall clock when unset
        int lockoutTickMs = 1000; // the credential login's lock-out tick
        int pinIterations = PinDigest::DEFAULT_ITERATIONS;
        QNetworkAccessManager *network = nullptr; // the process's one manager when unset
        // What starts a found update; the desktop's own when unset.
        std::shared_ptr<InstallerPlatform> installer = {};
        FileChooser *fileChooser = nullptr; // the platform's file dialog when unset
        // The settings screen's download host (the report font) and its build switches.
        QUrl downloadHost = {};
        bool settingsPreferences = CapabilitiesHolder::SETTINGS_PREFERENCES;
        bool settingsReportFont = CapabilitiesHolder::SETTINGS_CUST_REPORT_FONT;
        // The device's cameras in its order, for the preferences window.
        QStringList cameras = {};
    };

    EnrolmentScreens() = delete;

    // The screens keep the process's one database for as long as they live: a
    // restore, a synchronisation's swap or a chosen file replaces its file,
    // never the object.
    static void registerScreens(ZorvikMobileApp &app, Database &database, const Options &options);
    static void registerScreens(ZorvikMobileApp &app, Database &database)
    {
        registerScreens(app, database, Options{});
    }
};

} // namespace qtx
