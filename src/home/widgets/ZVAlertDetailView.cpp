/*
 * Shows one alert's rows in two stages: buildRows runs the query into m_built and raises
 * m_pending, then showRows turns that list into row widgets and lowers the flag. showRows is
 * reached from createChildren, showEvent and the resize timer, and returns at once when nothing is
 * pending. Since m_built is kept, a change of application width or orientation rebuilds the
 * widgets without a second query.
 */
#include "home/widgets/ZVAlertDetailView.h"

#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/ZVAlertDetailEvent.h"
#include "controls/widgets/ZVAlertDetailRenderer.h"
#include "home/AlertDetailQuery.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "shell/Session.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.home.ZVAlertDetailView"_s);
    return logger;
}

constexpr int RESIZE_DELAY_MS = 100;
constexpr int OPEN_ROW_DELAY_MS = 200;
} // namespace

ZVAlertDetailView::ZVAlertDetailView(Database &database, Session &session, QWidget *parent)
    : QTXMobileView(parent)
    , m_database(database)
    , m_session(session)
{
    viewAutoOrient = true;
    // Each resize restarts this timer, so a burst of resizes ends in one afterResize, 100 ms after
    // the last.
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(RESIZE_DELAY_MS);
    connect(&m_resizeTimer, &QTimer::timeout, this, &ZVAlertDetailView::afterResize);
}

void ZVAlertDetailView::createChildren()
{
    m_scale = scaleFactor();
    const ResourceManager &texts = ResourceManager::instance();
    setTitle(texts.getString(u"AlertDetail"_s));
    BusyIndicatorManager::showBusyIndic(texts.getString(u"Loading"_s), this);

    m_strip = new QTXActionBar(this);
    m_strip->setFixedHeight(qRound(20 * m_scale));
    m_list = new QTXVerticalList(this);
    m_list->setObjectName(u"alertDetailList"_s);
    // Listening on the view instead of on each row means that rows replaced by showRows need no
    // handler of their own.
    EventTarget::listen<ZVAlertDetailEvent>(this, QString(ZVAlertDetailEvent::ITEM_CLICK), this,
        [this](ZVAlertDetailEvent &event) { openRow(event.row); });
    place();

    buildRows();
    BusyIndicatorManager::hideBusyIndic();
    // A view already on screen may get no further show event, so it fills its list here; otherwise
    // showEvent does it.
    if (isVisible())
        showRows();
}

// A missing alertID becomes an empty string and is still queried. The flag is raised even for an
// empty result, so that showRows clears the list.
void ZVAlertDetailView::buildRows()
{
    const QString alertId = data().toMap().value(u"alertID"_s).toString();
    m_built = AlertDetailQuery(m_database).rows(alertId, m_session.language());
    m_pending = true;
}

void ZVAlertDetailView::showRows()
{
    if (!m_pending || !m_list)
        return;
    m_pending = false;
    BusyIndicatorManager::showBusyIndic(ResourceManager::instance().getString(u"Loading"_s), this);
    m_list->clearRows();
    for (qsizetype i = 0; i < m_built.size(); ++i) {
        auto *row = new ZVAlertDetailRenderer(int(i));
        row->setData(m_built.at(i));
        m_list->addRow(row);
    }
    // Kept for afterResize, which compares them with the current values to tell whether these rows
    // still fit.
    m_shownWidth = AuditConstants::APP_WIDTH();
    m_shownOrientation = AuditConstants::APP_ORIENTATION();
    // Hidden once the list has laid the rows out.
    QTimer::singleShot(0, this, [] { BusyIndicatorManager::hideBusyIndic(); });
}

QList<ZVAlertDetailRenderer *> ZVAlertDetailView::rows() const
{
    return m_list ? m_list->dataGroup()->findChildren<ZVAlertDetailRenderer *>()
                  : QList<ZVAlertDetailRenderer *>{};
}

void ZVAlertDetailView::place()
{
    if (!m_strip)
        return;
    // While the application's width is 0 the view's own is used. An application width of 400 gives
    // a list 400 wide in a view of 600, and 300 wide in a view of 300.
    const int appWidth = AuditConstants::APP_WIDTH() > 0 ? AuditConstants::APP_WIDTH() : width();
    m_strip->setGeometry(0, 0, width(), m_strip->height());
    const int listY = m_strip->height();
    m_list->setGeometry(0, listY, qMin(appWidth, width()), qMax(0, height() - listY));
}

void ZVAlertDetailView::resizeEvent(QResizeEvent *event)
{
    QTXMobileView::resizeEvent(event);
    // Until the deferred pass the list keeps its place, but never reaches past the screen.
    place();
    m_resizeTimer.start();
}

void ZVAlertDetailView::afterResize()
{
    place();
    // The rows take their widths and pairs per line from the application's
    // width and orientation when they get their data, so a turned device
    // needs them anew.
    if (!m_pending && m_list && m_list->rowCount() > 0
        && (AuditConstants::APP_WIDTH() != m_shownWidth
            || AuditConstants::APP_ORIENTATION() != m_shownOrientation))
        m_pending = true;
    showRows();
}

void ZVAlertDetailView::showEvent(QShowEvent *event)
{
    QTXMobileView::showEvent(event);
    showRows();
}

// Copies the row into m_tapped, since the reference may no longer be valid when the timer fires.
void ZVAlertDetailView::openRow(const QTXAlertVO &row)
{
    // A row without a target opens nothing.
    if (row.alertView.isEmpty())
        return;
    BusyIndicatorManager::showBusyIndic(ResourceManager::instance().getString(u"PleaseWait"_s), this);
    m_tapped = row;
    // With the view as context object, the call is dropped if the view is destroyed during the
    // delay.
    QTimer::singleShot(OPEN_ROW_DELAY_MS, this, [this] {
        // The busy indicator is taken down here only if the push fails or there is no navigator.
        if (!navigator() || !navigator()->pushView(m_tapped.alertView, m_tapped.alertViewData)) {
            log().warn(u"openRow:{0} could not be opened"_s, m_tapped.alertView);
            BusyIndicatorManager::hideBusyIndic();
        }
    });
}

} // namespace qtx

#include "moc_ZVAlertDetailView.cpp"
