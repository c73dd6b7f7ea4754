#include "calendar/widgets/CalendarMaster.h"

#include "calendar/BlackoutProcessor.h"
#include "calendar/widgets/CalendarSkin.h"
#include "calendar/widgets/CalendarStyler.h"
#include "calendar/widgets/CalendarVisitEditorWindow.h"
#include "calendar/widgets/MobileCalendar.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "database/TransactionList.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/PopUpLayer.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.calendar.CalendarMaster"_s);
    return logger;
}
} // namespace

CalendarMaster::CalendarMaster(Database &db, const Clock &clock, QString userName, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_clock(clock)
    , m_userName(std::move(userName))
    , m_source(db, ResourceManager::instance())
    , m_blackoutProcessor(std::make_unique<BlackoutProcessor>(db, clock, ResourceManager::instance()))
    , m_transactions(new TransactionList(this))
    , m_queue(new DatabaseTransactionManager(&db, true, this))
{
    setObjectName(u"calendarMaster"_s);
    m_queue->setControl(m_transactions);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

CalendarMaster::~CalendarMaster()
{
    qApp->removeEventFilter(this);
}

void CalendarMaster::setNavigator(QtxViewNavigator *navigator)
{
    m_navigator = navigator;
    if (navigator && navigator->savedCalendarDisplayMode() != -1
        && navigator->savedCalendarDate().isValid()) {
        m_initialMode = navigator->savedCalendarDisplayMode();
        m_initialDate = navigator->savedCalendarDate();
        applyInitialState();
    }
}

void CalendarMaster::applyInitialState()
{
    if (!m_mobileCalendar || m_initialMode == -1)
        return;
    // Before the calendar reports ranges, so no reload follows.
    const QSignalBlocker quiet(m_mobileCalendar);
    if (const auto mode = MobileCalendar::modeOf(m_initialMode))
        m_mobileCalendar->setDisplayMode(*mode);
    m_mobileCalendar->setCurrentDate(m_initialDate);
}

void CalendarMaster::setSkin(CalendarSkin *skin)
{
    if (!skin || skin == m_skin)
        return;
    m_skin = skin;
    skin->setParent(this);
    layout()->addWidget(skin);
    if (MobileCalendar *calendar = skin->mobileCalendar())
        mobileCalendarAdded(calendar);
}

void CalendarMaster::mobileCalendarAdded(MobileCalendar *calendar)
{
    m_mobileCalendar = calendar;
    applyInitialState();
    m_source.loadVisits(calendar->visibleRange(), m_items);
    ++m_loads;
    CalendarStyler::applyMobileTheme(*calendar);
    calendar->setItems(&m_items);
    connect(calendar, &MobileCalendar::itemTapped, this, &CalendarMaster::onItemTapped);
    connect(calendar, &MobileCalendar::rangeChanged, this, &CalendarMaster::onMobileRangeChanged);
}

void CalendarMaster::reload(bool withActivities)
{
    m_items.clear();
    m_withActivities = withActivities;
    if (m_mobileCalendar) {
        m_source.loadVisits(m_mobileCalendar->visibleRange(), m_items);
        if (withActivities)
            m_source.loadActivities(m_mobileCalendar->visibleRange(), m_items);
        ++m_loads;
        m_mobileCalendar->refresh();
    }
}

void CalendarMaster::onMobileRangeChanged()
{
    reload();
    Event changed(QString(CALENDAR_RANGE_CHANGE), true, false);
    EventTarget::dispatchEvent(this, changed);
    // The hour height follows the control's height as it is now.
    CalendarStyler::applyMobileTheme(*m_mobileCalendar);
}

void CalendarMaster::onItemTapped(const CalendarItem &item, const QDateTime &start, const QDateTime &end)
{
    if (!item)
        return;
    if (item->isActivity)
        openActivityEditor(item, start, end);
    else
        openEditor(item, start, end);
}

void CalendarMaster::openEditor(const CalendarItem &item, const QDateTime &, const QDateTime &)
{
    auto *window = new CalendarVisitEditorWindow(m_db, m_clock, m_userName);
    window->setNavigator(m_navigator);
    window->setMobileCalendar(m_mobileCalendar);
    const int mode = m_mobileCalendar ? MobileCalendar::modeNumber(m_mobileCalendar->displayMode()) : -1;
    const QDate date = m_mobileCalendar ? m_mobileCalendar->currentDate() : QDate();
    window->setParentRef(this);
    window->init(item, mode, date);
    m_visitEditor = window;
    popUp(window);
}

void CalendarMaster::openActivityEditor(
    const CalendarItem &item, const QDateTime &start, const QDateTime &end)
{
    auto *window = new CalendarActivityWindow(*this);
    window->init(item, start, end);
    m_activityEditor = window;
    popUp(window);
}

void CalendarMaster::queueActivityChange(const Transaction &transaction)
{
    if (!m_watchingActivityWrites) {
        m_watchingActivityWrites = true;
        EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
            QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
            [this](const DatabaseTransactionManagerEvent &done) {
                m_watchingActivityWrites = false;
                EventTarget::removeEventListeners(
                    m_queue, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this);
                if (!done.errorEncountered())
                    return;
                log().error(u"queueActivityChange: an activity was not written: {0}"_s, done.errorMessage());
                AlertManager::showAlertMobile(
                    {.message = ResourceManager::instance().getString(u"CalendarActivityWriteFailed"_s)});
                reload(m_withActivities);
            });
    }
    m_queue->addTransaction(transaction);
}

void CalendarMaster::popUp(QtxTitleWindow *window)
{
    window->popUpOver(this);
    m_openWindows.append(window);
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
}

void CalendarMaster::onEditorClose()
{
    if (m_mobileCalendar)
        m_mobileCalendar->refresh();
}

bool CalendarMaster::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target)
        return false;
    // What the window's controls opened over everything (a picker's calendar,
    // a time wheel) belongs to the window.
    for (QWidget *w = target; w; w = w->parentWidget()) {
        if (qobject_cast<PopUpLayer *>(w))
            return false;
    }
    // The press goes on to what it landed on: a tap on another item opens that one.
    const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    for (auto it = m_openWindows.begin(); it != m_openWindows.end();) {
        QtxTitleWindow *window = *it;
        if (!window || !window->isVisible()) {
            it = m_openWindows.erase(it);
            continue;
        }
        const bool inside = window == target || window->isAncestorOf(target)
            || QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(global);
        // Pop-ups the window opened (a picker's calendar) are its own.
        const bool ownPopUp = target->window() != window->window();
        if (!inside && !ownPopUp) {
            window->close();
            it = m_openWindows.erase(it);
            continue;
        }
        ++it;
    }
    if (m_openWindows.isEmpty())
        qApp->removeEventFilter(this);
    return false;
}

} // namespace qtx

#include "moc_CalendarMaster.cpp"
