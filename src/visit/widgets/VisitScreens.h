#pragma once

namespace qtx {

class ZorvikMobileApp;
struct ScreenServices;

// The visit screens, registered under their names.
struct VisitScreens {
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services);
};

} // namespace qtx
