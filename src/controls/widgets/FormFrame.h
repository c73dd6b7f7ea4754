#pragma once

#include <QRectF>

class QPainter;

namespace qtx {

// The frame the form text items draw around their text area: white, corners
// curved by an ellipse 9 × scale wide, a pixel-aligned line 1.2 × scale thick, red while the
// item shows an error and grey otherwise.
class FormFrame
{
public:
    static constexpr unsigned int ERROR_COLOR = 0xF30129;
    static constexpr unsigned int NORMAL_COLOR = 0xD5D5D5;

    // Paints the frame just outside the area, so the area's own parts (its
    // scroll bar) never cover the line.
    static void paint(QPainter &painter, const QRectF &area, double scale, bool error);
    // How far the frame reaches beyond its area; items keep that much room around it.
    [[nodiscard]] static int margin(double scale);
    // The style "scaleFactor" the form items size themselves by; 1 where it is missing.
    [[nodiscard]] static double styleScale();
};

} // namespace qtx
