#include "controls/widgets/TileGroup.h"

#include "controls/widgets/QTXHomeActionItemLayout.h"
#include "controls/widgets/QTXIconBtn.h"
#include "platform/core/AuditConstants.h"

#include <QtMath>

namespace qtx {

TileGroup::TileGroup(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QTXHomeActionItemLayout(this))
{
    m_layout->setScaleFactor(AuditConstants::APP_SCALE_FACTOR());
    m_layout->setPaddingContainer(5);
}

int TileGroup::tileWidth(int appWidth, bool landscape, double scale)
{
    const double p = 10 * scale;
    return int(landscape ? appWidth / 4.0 - 2 * p : appWidth / 2.0 - 4 * p);
}

int TileGroup::centredX(int appWidth, bool landscape, double scale) const
{
    // The tiles are narrower than their share of the width, so a group at a
    // fixed margin leaves the larger gap on the right; the rows the layout
    // made are centred instead.
    const QRect tiles = childrenRect();
    if (tiles.isEmpty()) {
        const double p = 10 * scale;
        return qRound(landscape ? 2 * p : p);
    }
    return (appWidth - tiles.width()) / 2 - tiles.left();
}

QTXIconBtn *TileGroup::addTile(const TileOptions &options, const std::function<void()> &onTap)
{
    auto *tile = new QTXIconBtn(this);
    tile->setObjectName(options.style);
    tile->setShowIcon(true);
    tile->setShowLabel(true);
    tile->setStyleName(options.style);
    // A tile shows as a tile: the styles' icon-only look is for the bars' buttons.
    tile->setBGRequired(true);
    tile->setLabelText(options.label);
    tile->validateNow();
    if (options.includeInLayout) {
        m_layout->addWidget(tile);
        m_inLayout.append(tile);
    } else {
        tile->hide();
    }
    connect(tile, &QTXIconBtn::tapped, this, onTap);
    return tile;
}

void TileGroup::setItemWidth(int width)
{
    if (m_itemWidth == width)
        return;
    m_itemWidth = width;
    Q_EMIT itemWidthChange();
}

void TileGroup::updateItemLayout()
{
    for (QTXIconBtn *tile : m_inLayout)
        tile->setFixedWidth(qMax(1, m_itemWidth));
    m_inPass = true;
    m_layout->runPass(QRect(0, 0, width(), height()));
    if (m_layout->totalHeight() > 0)
        setFixedHeight(qCeil(m_layout->totalHeight()));
    m_inPass = false;
    Q_EMIT layoutComplete();
}

void TileGroup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_inPass)
        updateItemLayout();
}

} // namespace qtx

#include "moc_TileGroup.cpp"
