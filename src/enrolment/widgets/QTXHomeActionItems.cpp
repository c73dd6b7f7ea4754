/*
 * Builds the home tiles, flows them through the layout object and turns each tap into a navigation
 * event dispatched from this widget. The setters only store a value and signal the change. A new
 * item width therefore takes effect at the next updateItemLayout(), which a resize also runs. That
 * pass changes the group's own height, so a flag keeps the resulting resize from starting another
 * one.
 */
#include "enrolment/widgets/QTXHomeActionItems.h"

#include "controls/widgets/QTXHomeActionItemLayout.h"
#include "controls/widgets/QTXIconBtn.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/events/QTXNavigationVO.h"
#include "platform/events/ZorvikEvents.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/ScreenNames.h"

using namespace Qt::StringLiterals;

namespace qtx {

QTXHomeActionItems::QTXHomeActionItems(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QTXHomeActionItemLayout(this))
{
    const double scale = AuditConstants::APP_SCALE_FACTOR();
    m_layout->setScaleFactor(scale);
    m_layout->setPaddingContainer(5);
    addTile(u"syncBtn"_s, u"HomeTileSync"_s, [this] {
        // The flag is set before the request goes out, so whatever handles the navigation already
        // finds it. The lambda reads m_viewData at the tap, so data set after construction is what
        // travels.
        AuditConstants::setSyncFromHome(true);
        navigateTo(QString(ScreenNames::SYNCHRONIZE_VIEW), m_viewData);
    });
    addTile(u"searchBtn"_s, u"HomeTileSearch"_s,
        [this] { navigateTo(QString(ScreenNames::HOME_SEARCH_VIEW), {}); });
    addTile(u"calendarBtn"_s, u"HomeTileCalendar"_s,
        [this] { navigateTo(QString(ScreenNames::CALENDAR_VIEW), {}); });
    addTile(u"settingsBtn"_s, u"HomeTileSettings"_s,
        [this] { navigateTo(QString(ScreenNames::SETTING_VIEW), {}); });
}

void QTXHomeActionItems::addTile(
    const QString &style, const QString &textKey, const std::function<void()> &onTap)
{
    auto *tile = new QTXIconBtn(this);
    tile->setObjectName(style);
    tile->setShowIcon(true);
    tile->setShowLabel(true);
    tile->setStyleName(style);
    // A tile shows as a tile: the styles' icon-only look is for the bars' buttons.
    tile->setBGRequired(true);
    tile->setLabelText(ResourceManager::instance().getString(textKey));
    tile->validateNow();
    m_layout->addWidget(tile);
    connect(tile, &QTXIconBtn::tapped, this, onTap);
}

QList<QTXIconBtn *> QTXHomeActionItems::tiles() const
{
    return findChildren<QTXIconBtn *>(Qt::FindDirectChildrenOnly);
}

void QTXHomeActionItems::setViewData(const QVariant &data)
{
    if (m_viewData == data)
        return;
    m_viewData = data;
    Q_EMIT viewDataChange();
}

void QTXHomeActionItems::setItemWidth(int width)
{
    if (m_itemWidth == width)
        return;
    m_itemWidth = width;
    Q_EMIT itemWidthChange();
}

void QTXHomeActionItems::updateItemLayout()
{
    // The width starts at 0, so before setItemWidth() is called each tile is one pixel wide.
    for (QTXIconBtn *tile : tiles())
        tile->setFixedWidth(qMax(1, m_itemWidth));
    m_inPass = true;
    m_layout->runPass(QRect(0, 0, width(), height()));
    // Rounding up keeps the last row whole: a flow of 120.2 gives a height of 121. A flow of zero
    // height leaves the group's earlier height in place.
    if (m_layout->totalHeight() > 0)
        setFixedHeight(qCeil(m_layout->totalHeight()));
    m_inPass = false;
    Q_EMIT layoutComplete();
}

void QTXHomeActionItems::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_inPass)
        updateItemLayout();
}

void QTXHomeActionItems::navigateTo(const QString &screen, const QVariant &data)
{
    ZorvikEvents event(ZorvikEvents::NAV_TO_VIEW, QVariant::fromValue(QTXNavigationVO{screen, data}));
    EventTarget::dispatchEvent(this, event);
}

} // namespace qtx
