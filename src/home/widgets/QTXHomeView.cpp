/*
 * Builds the home screen in stages. createChildren makes the strip and the tiles; the first
 * layoutComplete from the tiles adds the header and the alert list, because their position depends
 * on the tiles' height; the next commitProperties then counts the alerts, once for each screen
 * object. placeParts sets the geometry and copes with parts that do not exist yet. Taps on tiles
 * and alerts leave as navigation events.
 */
#include "home/widgets/QTXHomeView.h"

#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXVerticalList.h"
#include "home/HomeAlerts.h"
#include "home/widgets/QTXHomeActionItems.h"
#include "home/widgets/QTXHomeAlertRenderer.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/events/QTXNavigationVO.h"
#include "platform/events/ZorvikEvents.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/AlertEvent.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/BusyIndicatorManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The wait gives the event loop time to paint the busy overlay before the detail screen is built.
constexpr int OPEN_ALERT_DELAY_MS = 150;

bool landscape()
{
    return AuditConstants::APP_ORIENTATION() == AuditConstants::LANDSCAPE_MODE;
}
} // namespace

QTXHomeView::QTXHomeView(Database &database, Session &session, QWidget *parent)
    : QTXMobileView(parent)
    , m_database(database)
    , m_session(session)
{
    viewAutoOrient = true;
}

void QTXHomeView::createChildren()
{
    m_scale = scaleFactor();
    // Without data from the navigation the carrier stays as it was, and placeParts hands an empty
    // one to nobody.
    if (data().isValid())
        carrier = data().toMap();
    setTitle(ResourceManager::instance().getString(u"HomeTitle"_s));

    m_strip = new QTXActionBar(this);
    m_strip->setFixedHeight(qRound(20 * m_scale));

    m_items = new QTXHomeActionItems(this);
    connect(m_items, &QTXHomeActionItems::layoutComplete, this, &QTXHomeView::onLayoutComplete);
    // The application may learn its new width and orientation after this screen has been resized.
    AuditConstants &device = AuditConstants::notifier();
    connect(&device, &AuditConstants::appWidthChange, this, &QTXHomeView::relayTiles);
    connect(&device, &AuditConstants::appOrientationChange, this, &QTXHomeView::relayTiles);
    // Until the application knows its width, the widget's own width stands in for it.
    const int appWidth = AuditConstants::APP_WIDTH() > 0 ? AuditConstants::APP_WIDTH() : width();
    m_items->setItemWidth(TileGroup::tileWidth(appWidth, landscape(), m_scale));
    placeParts();
}

void QTXHomeView::onLayoutComplete()
{
    // The tiles report every layout, but header and list are made at the first one only; later
    // reports just place the parts again.
    if (!m_header) {
        m_header = new LabelledLabel(this);
        m_header->setObjectName(u"alertsHeader"_s);
        m_header->setStyleName(u"white16LabelledLbl"_s);
        m_header->setShowBG(true);
        m_header->setLblTxt(ResourceManager::instance().getString(u"HomeAlerts"_s));
        const int margin = qRound(10 * m_scale);
        m_header->rowLayout()->setContentsMargins(margin, 0, margin, 0);
        // A caption/value row puts its caption at the top; the header's sits in the middle of its band.
        m_header->rowLayout()->setAlignment(m_header->captionLabel(), Qt::AlignLeft | Qt::AlignVCenter);
        m_header->validateNow();
        m_header->show();

        m_list = new QTXVerticalList(this);
        m_list->setObjectName(u"alertList"_s);
        m_list->show();
        // commitProperties skips the alerts while there is no list, so another pass is asked for
        // now that it exists.
        invalidateProperties();
    }
    placeParts();
}

// Stacks strip, tiles, header and list from the top. With scale 1 and tiles 200 high, the strip
// takes 0 to 20, the tiles start at 30, the header at 230 with a height of 40, and the list at
// 280, 10 below the header.
void QTXHomeView::placeParts()
{
    const int appWidth = AuditConstants::APP_WIDTH() > 0 ? AuditConstants::APP_WIDTH() : width();
    const int p = qRound(10 * m_scale);
    if (m_strip)
        m_strip->setGeometry(0, 0, width(), m_strip->height());
    if (!m_items)
        return;
    const int itemsY = m_strip->height() + p;
    m_items->move(m_items->centredX(appWidth, landscape(), m_scale), itemsY);
    if (m_items->width() != appWidth)
        m_items->resize(appWidth, m_items->height());
    if (!carrier.isEmpty())
        m_items->setViewData(carrier);
    if (!m_header)
        return;
    const int headerY = m_strip->height() + m_items->height() + p;
    m_header->setGeometry(0, headerY, width(), qRound(40 * m_scale));
    const int listY = m_strip->height() + m_items->height() + m_header->height() + 2 * p;
    // A screen too short for the list gives it no height rather than a negative one.
    m_list->setGeometry(0, listY, width(), qMax(0, height() - listY));
}

void QTXHomeView::commitProperties()
{
    QTXMobileView::commitProperties();
    // Home is left only through its own tiles and alerts.
    setNavigationContent({});
    setActionContent({});
    if (m_list && !m_alertsLoaded) {
        // Set before loading, so a further pass during the load cannot start a second one and add
        // the rows twice.
        m_alertsLoaded = true;
        loadAlerts();
        placeParts();
    }
}

// Tells two empty outcomes apart: no definition for the language brings up a notice, while
// definitions that all count nothing leave the list empty without a word.
void QTXHomeView::loadAlerts()
{
    const HomeAlerts::Listing listing = HomeAlerts(m_database).load(m_session.language());
    if (!listing.hasDefinitions) {
        const ResourceManager &texts = ResourceManager::instance();
        AlertEvent info(QString(AlertEvent::SHOW_ALERT),
            {.title = texts.getString(u"InfoTitle"_s),
                .message = texts.getString(u"NoAlerts"_s),
                .isErrorAlert = false,
                .isInfoAlert = true});
        EventTarget::dispatchEvent(this, info);
        return;
    }
    for (qsizetype i = 0; i < listing.alerts.size(); ++i) {
        // The index decides the row's stripe, so it has to follow the order in the list.
        auto *row = new QTXHomeAlertRenderer(int(i));
        row->setData(listing.alerts.at(i));
        connect(row, &QTXHomeAlertRenderer::itemClick, this, &QTXHomeView::openAlert);
        m_list->addRow(row);
    }
}

// Before the tiles' first layout there is no list yet, and the result is empty.
QList<QTXHomeAlertRenderer *> QTXHomeView::alertRows() const
{
    return m_list ? m_list->dataGroup()->findChildren<QTXHomeAlertRenderer *>()
                  : QList<QTXHomeAlertRenderer *>{};
}

void QTXHomeView::openAlert(const QTXHomeAlertVO &alert)
{
    BusyIndicatorManager::showBusyIndic(ResourceManager::instance().getString(u"Loading"_s), this);
    // Copied into a member because the alert is only a reference from the row's signal, and the
    // event goes out after this method has returned.
    m_tapped = {{u"alertID"_s, alert.alertId}, {u"numAlerts"_s, alert.numAlerts}};
    // With this as its context, the timer does not fire once the screen has been destroyed.
    QTimer::singleShot(OPEN_ALERT_DELAY_MS, this, [this] {
        ZorvikEvents event(ZorvikEvents::NAV_TO_VIEW,
            QVariant::fromValue(QTXNavigationVO{QString(ScreenNames::ALERT_DETAIL_VIEW), m_tapped}));
        EventTarget::dispatchEvent(this, event);
    });
}

void QTXHomeView::resizeEvent(QResizeEvent *event)
{
    QTXMobileView::resizeEvent(event);
    relayTiles();
}

void QTXHomeView::relayTiles()
{
    // A resize can arrive before createChildren has made the tiles.
    if (!m_items)
        return;
    const int appWidth = AuditConstants::APP_WIDTH() > 0 ? AuditConstants::APP_WIDTH() : width();
    m_items->resize(appWidth, m_items->height());
    m_items->setItemWidth(TileGroup::tileWidth(appWidth, landscape(), m_scale));
    // Strip, header and list are not moved here: they follow in onLayoutComplete, once the tiles
    // have their new height.
    m_items->updateItemLayout();
}

void QTXHomeView::showEvent(QShowEvent *event)
{
    QTXMobileView::showEvent(event);
    // Ends the overlay of whatever led here, and also the one openAlert put up when the user comes
    // back from an alert.
    BusyIndicatorManager::hideBusyIndic();
}

} // namespace qtx

#include "moc_QTXHomeView.cpp"
