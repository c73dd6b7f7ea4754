#pragma once

#include "answers/widgets/QuestionPopOverView.h"
#include "perform/widgets/PASectionView.h"

#include <QString>

#include <functional>

namespace qtx {

struct ScreenServices;
class ZorvikMobileApp;

// The screens of performing an audit under their names: the section list
// and the question list, and, until the visit screens land, a stand-in
// under the visit view's name that lists a visit's audits and performs one.
class PerformScreens
{
public:
    struct Options {
        // The in-audit search panel; without one the screens offer no search.
        PASectionView::SearchPanelFactory searchPanel = {};
        // The slides of the panels the question list opens; 1 s when unset.
        int panelSlideMs = -1;
        // What the evidence pop-over reads files and takes photos with; the
        // file chooser is the services' one unless set here.
        QuestionPopOverView::Options evidence = {};
    };

    PerformScreens() = delete;

    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services, const Options &options);
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services)
    {
        registerScreens(app, services, Options{});
    }
};

} // namespace qtx
