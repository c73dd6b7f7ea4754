/*
 * Draws a scroll bar as nothing but a thumb, whose rectangle is worked out from the bar's range,
 * page step and value and then handed to the thumb skin for painting. The density class fixes the
 * width and the thumb's paddings at construction.
 */
#include "controls/widgets/QTXVerticalScrollBarSkin.h"

#include <QPainter>

namespace qtx {

QTXVerticalScrollBarSkin::QTXVerticalScrollBarSkin(int densityClass, QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
    , m_thumb(densityClass)
{
    // Classes 480 and 640 get the same thin bar as class 160.
    m_minWidth = densityClass == 320 ? 12 : densityClass == 240 ? 9 : 6;
    setMinimumHeight(barMinimumHeight());
}

int QTXVerticalScrollBarSkin::minimumThumbHeight() const
{
    return m_minWidth - m_thumb.rightPadding() + 2 * m_thumb.verticalPadding();
}

QSize QTXVerticalScrollBarSkin::sizeHint() const
{
    return {m_minWidth, barMinimumHeight()};
}

QRect QTXVerticalScrollBarSkin::thumbRect() const
{
    const int range = maximum() - minimum();
    const int h = height();
    // With nothing to scroll the rectangle is empty and paintEvent draws nothing.
    if (range <= 0 || h <= 0)
        return {};
    // A bar 200 high with range 0 to 600 and page step 200 shows a quarter, so the thumb is 50
    // high; at value 300 it starts at 150 * 300 / 600 = 75.
    const double visible = static_cast<double>(pageStep()) / (range + pageStep());
    const int thumbHeight = qMax(minimumThumbHeight(), qRound(h * visible));
    const int travel = h - thumbHeight;
    const int top = qRound(travel * static_cast<double>(value() - minimum()) / range);
    return {0, top, width(), thumbHeight};
}

void QTXVerticalScrollBarSkin::paintEvent(QPaintEvent *)
{
    // The track draws nothing: the whole bar is its invisible track.
    const QRect thumb = thumbRect();
    if (thumb.isEmpty())
        return;
    QPainter p(this);
    m_thumb.draw(p, thumb);
}

} // namespace qtx

#include "moc_QTXVerticalScrollBarSkin.cpp"
