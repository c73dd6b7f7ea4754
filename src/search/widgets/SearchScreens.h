/*
 * Declares the static registration of the home search, with optional delays.
 */
#pragma once

#include "search/widgets/QTXHomeSearchView.h"

namespace qtx {

struct ScreenServices;
class ZorvikMobileApp;

// The home search under its screen name.
class SearchScreens
{
public:
    struct Options {
        QTXHomeSearchView::Delays delays = {};
    };

    SearchScreens() = delete;

    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services, const Options &options);
    // Common compilers reject Options{} as a default argument here, since the nested initializer
    // is needed before the class is complete.
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services)
    {
        registerScreens(app, services, Options{});
    }
};

} // namespace qtx
