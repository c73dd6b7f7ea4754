#include "shell/QTXMobileDpiProvider.h"

namespace qtx {

int QTXMobileDpiProvider::runtimeDPI(double dpi, int x)
{
    // Class 560 is never chosen: 361 to 560 dpi all give 480.
    if (dpi <= 160)
        return 160;
    if (dpi <= 200 && x >= 480 && x < 520)
        return 240;
    if (dpi <= 200 && x >= 520)
        return 320;
    if (dpi <= 200 && x < 480)
        return 160;
    if (dpi <= 280)
        return 240;
    if (dpi <= 360)
        return 320;
    if (dpi <= 560)
        return 480;
    return 640;
}

} // namespace qtx
