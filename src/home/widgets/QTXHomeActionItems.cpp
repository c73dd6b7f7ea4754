/*
 * Builds the four home tiles and turns a tap on one into a NAV_TO_VIEW event, dispatched from this
 * widget with the screen's name and its data. The synchronise tile reads m_viewData at the moment
 * of the tap, so it sends whatever setViewData stored last; the other three send an empty
 * QVariant.
 */
#include "home/widgets/QTXHomeActionItems.h"

#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/events/QTXNavigationVO.h"
#include "platform/events/ZorvikEvents.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/ScreenNames.h"

using namespace Qt::StringLiterals;

namespace qtx {

QTXHomeActionItems::QTXHomeActionItems(QWidget *parent)
    : TileGroup(parent)
{
    const ResourceManager &texts = ResourceManager::instance();
    addTile({.style = u"syncBtn"_s, .label = texts.getString(u"HomeTileSync"_s)}, [this] {
        // Set before the event goes out, so the flag already stands when the screen is opened.
        AuditConstants::setSyncFromHome(true);
        navigateTo(QString(ScreenNames::SYNCHRONIZE_VIEW), m_viewData);
    });
    addTile({.style = u"searchBtn"_s, .label = texts.getString(u"HomeTileSearch"_s)},
        [this] { navigateTo(QString(ScreenNames::HOME_SEARCH_VIEW), {}); });
    addTile({.style = u"calendarBtn"_s, .label = texts.getString(u"HomeTileCalendar"_s)},
        [this] { navigateTo(QString(ScreenNames::CALENDAR_VIEW), {}); });
    addTile({.style = u"settingsBtn"_s, .label = texts.getString(u"HomeTileSettings"_s)},
        [this] { navigateTo(QString(ScreenNames::SETTING_VIEW), {}); });
}

void QTXHomeActionItems::setViewData(const QVariant &data)
{
    // Equal data ends here without a signal, which lets the home screen hand over the same map at
    // every placement.
    if (m_viewData == data)
        return;
    m_viewData = data;
    Q_EMIT viewDataChange();
}

void QTXHomeActionItems::navigateTo(const QString &screen, const QVariant &data)
{
    ZorvikEvents event(ZorvikEvents::NAV_TO_VIEW, QVariant::fromValue(QTXNavigationVO{screen, data}));
    EventTarget::dispatchEvent(this, event);
}

} // namespace qtx

#include "moc_QTXHomeActionItems.cpp"
