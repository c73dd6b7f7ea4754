#pragma once

#include "calendar/widgets/DesktopCalendarRenderers.h"

#include <QFont>

namespace qtx {

// The desktop theme's item: a rounded shape whose fill runs from white to a
// colour that tells a live visit (blue), a visit no longer live (yellow) and
// an activity (grey) apart, with the title in bold over the item's text.
class OutlookItemRenderer : public DesktopItemRenderer
{
public:
    static constexpr double MIN_ITEM_HEIGHT = 15;
    static constexpr QRgb TOP = 0xFFFFFF;
    static constexpr QRgb LIVE_VISIT = 0x6F9AD3;
    static constexpr QRgb NOT_LIVE_VISIT = 0xF4EA73;
    static constexpr QRgb ACTIVITY = 0x666666;
    static constexpr QRgb OUTLINE = 0x6F9AD3;

    OutlookItemRenderer();

    [[nodiscard]] static QColor bottomColour(const QtxCalendarObject &item);

    [[nodiscard]] double minimumHeight(
        const DesktopItemState &state, const DesktopCalendar &calendar) const override;
    [[nodiscard]] Text text(const QtxCalendarObject &item) const override;
    void draw(QPainter &painter, const QRectF &placed, const QtxCalendarObject &item,
        const DesktopItemState &state, const DesktopCalendar &calendar) const override;

private:
    // Made once: a font made anew for each item is matched to the system's
    // faces anew, which was most of a busy week's paint.
    QFont m_titleFont;
    QFont m_labelFont;
    double m_titleLineHeight = 0;
};

} // namespace qtx
