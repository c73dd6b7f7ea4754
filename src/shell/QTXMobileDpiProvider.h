#pragma once

namespace qtx {

// Chooses the density class before anything is laid out, from the screen
// density in dots per inch and the horizontal resolution in pixels. The scale
// factor of a class is the style sheet's ("scaleFactor" of that density).
class QTXMobileDpiProvider
{
public:
    [[nodiscard]] static int runtimeDPI(double dpi, int horizontalResolution);
};

} // namespace qtx
