#pragma once

#include "calendar/widgets/DesktopCalendarRenderers.h"

namespace qtx {

// The desktop theme's resize handle: an invisible grip over which the
// calendar's resize drag works.
class OutlookCalendarResizeButton : public DesktopResizeHandleRenderer
{
public:
    void draw(QPainter &painter, const QRectF &rect) const override;
};

} // namespace qtx
