#pragma once

#include "calendar/CalendarLayout.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace qtx {

// Draws one item of the mobile calendar in the rectangle the layout gave it:
// a background, then its time, title and description, elided to the
// rectangle. A subclass replaces the background.
class CalendarItemRenderer
{
public:
    virtual ~CalendarItemRenderer() = default;

    void draw(QPainter &painter, const QRectF &rect, const QtxCalendarObject &item, CalendarLayout::Mode mode,
        double fontPixels) const;

protected:
    virtual void drawBackground(QPainter &painter, const QRectF &rect, const QtxCalendarObject &item,
        CalendarLayout::Mode mode) const;
};

// The application's look of a calendar item: a rounded shape whose fill runs
// from white at the top to a colour that tells a live visit (blue), a visit
// no longer live (yellow) and an activity (grey) apart.
class QTXMobileCalendarItemRenderer : public CalendarItemRenderer
{
public:
    static constexpr double MIN_HEIGHT = 15;
    static constexpr QRgb LIVE_VISIT = 0x6F9AD3;
    static constexpr QRgb NOT_LIVE_VISIT = 0xF4EA73;
    static constexpr QRgb ACTIVITY = 0x666666;

    [[nodiscard]] static QColor bottomColour(const QtxCalendarObject &item);

protected:
    void drawBackground(QPainter &painter, const QRectF &rect, const QtxCalendarObject &item,
        CalendarLayout::Mode mode) const override;
};

} // namespace qtx
