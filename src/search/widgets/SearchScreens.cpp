/*
 * Hands the app a factory for the home search view, under that view's screen name.
 */
#include "search/widgets/SearchScreens.h"

#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/widgets/ZorvikMobileApp.h"

namespace qtx {

void SearchScreens::registerScreens(
    ZorvikMobileApp &app, const ScreenServices &services, const Options &options)
{
    Database &database = services.database;
    // The factory keeps a reference to the database, which must outlive it, but its own copy of
    // the delays.
    app.registerView(QString(ScreenNames::HOME_SEARCH_VIEW),
        [&database, delays = options.delays] { return new QTXHomeSearchView(database, delays); });
}

} // namespace qtx
