/*
 * Paints a fill, a centred band and a border behind a row of child widgets, which callers add
 * through lists().
 */
#include "controls/widgets/QTXSpinnerListContainerSkin.h"

#include <QHBoxLayout>
#include <QPainter>

namespace qtx {

namespace {

const QColor FILL(0xFFFFFF);
const QColor BAND(0xE4EEF6);
const QColor BORDER(0xA6A6A6);

} // namespace

QTXSpinnerListContainerSkin::QTXSpinnerListContainerSkin(QWidget *parent)
    : QWidget(parent)
{
    m_lists = new QHBoxLayout(this);
    // One pixel on each side keeps the children off the border, as they are painted over this
    // widget.
    m_lists->setContentsMargins(1, 1, 1, 1);
    m_lists->setSpacing(0);
}

void QTXSpinnerListContainerSkin::setSelectionHeight(int height)
{
    m_selectionHeight = height;
    update();
}

void QTXSpinnerListContainerSkin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRect area = rect();
    painter.fillRect(area, FILL);
    // In an area 201 high the centre is 100, so a band of 40 covers rows 80 to 119.
    const QRect band(area.left(), area.center().y() - m_selectionHeight / 2, area.width(), m_selectionHeight);
    painter.fillRect(band, BAND);
    painter.setPen(BORDER);
    // A one-pixel pen draws one pixel beyond the rectangle's size, hence the -1.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

} // namespace qtx

#include "moc_QTXSpinnerListContainerSkin.cpp"
