#pragma once

namespace qtx {

// Chooses the density class before anything is laid out, from the screen
// density in dots per inch and the horizontal resolution in pixels.
class QTXMobileDpiProvider
{
public:
    [[nodiscard]] static int runtimeDPI(double dpi, int horizontalResolution);
    // The design scale of a class: class / 160.
    [[nodiscard]] static double scaleFactorFor(int densityClass) { return densityClass / 160.0; }
};

} // namespace qtx
