#pragma once

#include <QRectF>

class QPainter;

namespace qtx {

// The thumb of the application's thin vertical scroll bar: a fully rounded
// grey bar inset by paddings chosen by density class.
class QTXVerticalScrollThumbSkin
{
public:
    explicit QTXVerticalScrollThumbSkin(int densityClass);

    [[nodiscard]] int rightPadding() const { return m_rightPadding; }
    [[nodiscard]] int verticalPadding() const { return m_verticalPadding; }
    // The rounded bar drawn for a thumb w wide and h high.
    [[nodiscard]] QRectF barRect(double w, double h) const;
    void draw(QPainter &painter, const QRectF &thumb) const;

private:
    int m_rightPadding = 3;
    int m_verticalPadding = 2;
};

} // namespace qtx
