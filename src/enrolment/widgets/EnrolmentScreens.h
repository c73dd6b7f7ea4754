#pragma once

#include "enrolment/PinDigest.h"

namespace qtx {

struct ScreenServices;
class ZorvikMobileApp;

// The enrolment and login screens under their names: activation, credential
// login, set PIN, PIN login, the report-install prompt and the administrator
// start screen. Registering them also tells the application the selectable
// interface languages, against which the device's language is matched at a
// first start.
class EnrolmentScreens
{
public:
    struct Options {
        int lockoutTickMs = 1000; // the credential login's lock-out tick
        int pinIterations = PinDigest::DEFAULT_ITERATIONS;
    };

    EnrolmentScreens() = delete;

    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services, const Options &options);
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services)
    {
        registerScreens(app, services, Options{});
    }
};

} // namespace qtx
