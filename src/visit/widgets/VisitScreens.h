#pragma once

#include "submission/widgets/VisitTabBody.h"

namespace qtx {

class ZorvikMobileApp;
struct ScreenServices;

// The visit screens, the perform-visit and audit detail screens and the
// review screen's stand-in, registered under their names.
struct VisitScreens {
    struct Options {
        // The bodies of the perform-visit screen's Info, Contacts and Sign & Submit tabs; the screen's own
        // when unset.
        VisitTabBodyFactory tabBodies = {};
    };
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services);
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services, const Options &options);
};

} // namespace qtx
