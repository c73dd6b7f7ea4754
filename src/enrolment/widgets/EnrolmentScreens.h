#pragma once

#include "enrolment/PinDigest.h"

class QNetworkAccessManager;

namespace qtx {

class Clock;
class ZorvikMobileApp;

// The enrolment and login screens under their names: activation, credential
// login, set PIN, PIN login, the report-install prompt, home and contact support.
class EnrolmentScreens
{
public:
    struct Options {
        const Clock *clock = nullptr; // the wall clock when unset
        int lockoutTickMs = 1000; // the credential login's lock-out tick
        int pinIterations = PinDigest::DEFAULT_ITERATIONS;
        QNetworkAccessManager *network = nullptr; // the process's one manager when unset
    };

    EnrolmentScreens() = delete;

    static void registerScreens(ZorvikMobileApp &app, const Options &options);
    static void registerScreens(ZorvikMobileApp &app) { registerScreens(app, Options{}); }
};

} // namespace qtx
