#pragma once

namespace qtx {

class ZorvikMobileApp;

// The first screens whose own libraries have not landed yet, each a
// PlaceholderView under its name. Like every screen library's own
// registerScreens, the composition root calls it once; a later registration
// of a name replaces this one.
class PlaceholderScreens
{
public:
    PlaceholderScreens() = delete;

    static void registerScreens(ZorvikMobileApp &app);
};

} // namespace qtx
