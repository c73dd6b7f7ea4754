#pragma once

namespace qtx {

class ZorvikMobileApp;
struct ScreenServices;

// The review screen and, until the inline-edit question screen is built,
// the stand-in that a tapped question opens, registered under their names.
class ReviewScreens
{
public:
    ReviewScreens() = delete;

    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services);
};

} // namespace qtx
