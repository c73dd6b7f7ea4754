/*
 * Flips rectangles left to right within a parent or frame whose layout direction is right to left.
 */
#include "platform/ui/Placement.h"

#include <QWidget>

namespace qtx {

QRect Placement::mirrored(const QWidget *frame, const QRect &rect)
{
    if (!frame || frame->layoutDirection() == Qt::LeftToRight)
        return rect;
    QRect mirror = rect;
    // In a frame 100 wide, a rectangle at 10 and 30 wide moves to 100 - 10 - 30 = 60.
    mirror.moveLeft(frame->width() - rect.left() - rect.width());
    return mirror;
}

void Placement::setGeometry(QWidget *child, const QRect &rect)
{
    child->setGeometry(mirrored(child->parentWidget(), rect));
}

void Placement::move(QWidget *child, const QPoint &topLeft)
{
    // The mirror image depends on the width, so size the child before moving it.
    child->move(mirrored(child->parentWidget(), QRect(topLeft, child->size())).topLeft());
}

} // namespace qtx
