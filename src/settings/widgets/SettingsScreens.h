#pragma once

#include "state/CapabilitiesHolder.h"

#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace qtx {

struct ScreenServices;
class ZorvikMobileApp;

// Settings with its tool windows (preferences, report-font download),
// contact support and the hidden query page, under their names.
class SettingsScreens
{
public:
    struct Options {
        // The host of the report font's download, and the settings screen's build switches.
        QUrl downloadHost = {};
        bool preferences = CapabilitiesHolder::SETTINGS_PREFERENCES;
        bool reportFont = CapabilitiesHolder::SETTINGS_CUST_REPORT_FONT;
        // The device's cameras in its order, for the preferences window.
        QStringList cameras = {};
        // Makes the report generator's install window; the report tile shows
        // only with one, on a build with the switch.
        std::function<QWidget *()> reportWindow = {};
        bool reports = CapabilitiesHolder::SETTINGS_CUST_REPORT;
    };

    SettingsScreens() = delete;

    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services, const Options &options);
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services)
    {
        registerScreens(app, services, Options{});
    }
};

} // namespace qtx
