#pragma once

namespace qtx {

class ZorvikMobileApp;
struct ScreenServices;

// The calendar screen, registered under its name.
struct CalendarScreens {
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services);
};

} // namespace qtx
