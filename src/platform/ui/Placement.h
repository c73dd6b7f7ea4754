#pragma once

#include <QRect>

class QWidget;

namespace qtx {

// Children placed by hand are given their rectangle as it is read left to
// right; in a right-to-left parent they take its mirror image, so a screen
// that places its parts itself mirrors like one a layout places.
class Placement
{
public:
    // The rectangle `rect`, given in `frame`'s coordinates as read left to
    // right, takes for the frame's direction (a parent placing a child, or a
    // widget painting its own parts).
    [[nodiscard]] static QRect mirrored(const QWidget *frame, const QRect &rect);

    static void setGeometry(QWidget *child, const QRect &rect);
    static void setGeometry(QWidget *child, int x, int y, int w, int h)
    {
        setGeometry(child, QRect(x, y, w, h));
    }
    // Keeps the child's size.
    static void move(QWidget *child, const QPoint &topLeft);
    static void move(QWidget *child, int x, int y) { move(child, QPoint(x, y)); }
};

} // namespace qtx
