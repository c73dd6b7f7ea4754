#pragma once

namespace qtx {

class ZorvikMobileApp;
struct ScreenServices;

// The calendar screen and the scheduler screen, registered under their names.
struct CalendarScreens {
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services);
};

} // namespace qtx
