#pragma once

#include "visit/widgets/VisitTabBody.h"

namespace qtx {

class ZorvikMobileApp;
struct ScreenServices;

// The perform-visit screen, the audit detail screen and the review screen's
// stand-in, registered under their names.
struct VisitScreens {
    struct Options {
        // The bodies of the Info, Contacts and Sign & Submit tabs; placeholders when unset.
        VisitTabBodyFactory tabBodies = {};
    };
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services);
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services, const Options &options);
};

} // namespace qtx
