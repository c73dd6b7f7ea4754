#pragma once

#include "answers/widgets/CamContainer.h"

#include <functional>

namespace qtx {

class QTXPopOverView;
class ZorvikMobileApp;
struct ScreenServices;

// The review screen and the inline-edit question screen that a tapped
// question opens, registered under their names.
class ReviewScreens
{
public:
    struct Options {
        // The in-audit search panel the question screen opens; none without it.
        std::function<QTXPopOverView *()> searchPanel = {};
        // The question screen's camera source.
        CamContainer::Options camera = {};
        int panelSlideMs = -1;
    };

    ReviewScreens() = delete;

    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services);
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services, const Options &options);
};

} // namespace qtx
