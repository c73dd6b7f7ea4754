#pragma once

namespace qtx {

struct ScreenServices;
class ZorvikMobileApp;

// Home with its tiles and alerts, the detail list of one alert and the
// manual synchronisation, under their names.
class HomeScreens
{
public:
    HomeScreens() = delete;

    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services);
};

} // namespace qtx
