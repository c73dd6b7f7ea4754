/*
 * Joins a calendar control to the database: items are loaded into one shared list, m_items, which
 * the control reads through a pointer, and changes go out as transactions on m_queue. The skin's
 * parts are wired up in setSkin, and a change of range empties and refills the list. A visit's
 * move or drop is checked against the blackout rules, shown at once and then written; onWritesDone
 * gets the queue's answer and reloads from the database if a desktop write failed. Editors open
 * through popUp, and an application-wide event filter closes them on a press outside.
 */
#include "calendar/widgets/CalendarMaster.h"

#include "calendar/ActivityWriter.h"
#include "calendar/BlackoutProcessor.h"
#include "calendar/SchedulingError.h"
#include "calendar/SchedulingUtil.h"
#include "calendar/VisitReschedule.h"
#include "calendar/widgets/CalendarSkin.h"
#include "calendar/widgets/CalendarStyler.h"
#include "calendar/widgets/CalendarUnscheduledItemRenderer.h"
#include "calendar/widgets/CalendarVisitEditorWindow.h"
#include "calendar/widgets/CustomCalendarControlBar.h"
#include "calendar/widgets/DesktopCalendar.h"
#include "calendar/widgets/MobileCalendar.h"
#include "controls/widgets/SearchableGroup.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "database/TransactionList.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/PopUpLayer.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/PreferencesHolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDataStream>
#include <QListWidget>
#include <QMimeData>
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

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

// The rows an item-view drag carries, in the order they were dragged.
QList<int> draggedRows(const QMimeData *data)
{
    // Qt's item views write each dragged item as row, column and a map of roles. The map is read
    // although it goes unused, because the stream has to pass it to reach the next row number.
    // Damaged data ends the loop and keeps the rows read before it.
    QList<int> rows;
    QByteArray encoded = data->data(QString(DesktopCalendar::LIST_FORMAT));
    QDataStream stream(&encoded, QIODevice::ReadOnly);
    while (!stream.atEnd()) {
        int row = -1;
        int column = -1;
        QMap<int, QVariant> roles;
        stream >> row >> column >> roles;
        if (stream.status() != QDataStream::Ok)
            break;
        rows.append(row);
    }
    return rows;
}
} // namespace

// The database and the clock are held by reference, so both must outlive this widget.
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

// Defined here because the header only forward-declares BlackoutProcessor, and unique_ptr needs
// the complete type to delete it. The filter comes off the application as well, since an editor
// may still be open.
CalendarMaster::~CalendarMaster()
{
    qApp->removeEventFilter(this);
}

void CalendarMaster::setNavigator(QtxViewNavigator *navigator)
{
    m_navigator = navigator;
    // Both values must be usable: a mode of -1 or an invalid date leaves the initial state unset.
    // Before the skin is there, applyInitialState finds no calendar, and the stored values wait
    // until one is added.
    if (navigator && navigator->savedCalendarDisplayMode() != -1
        && navigator->savedCalendarDate().isValid()) {
        m_initialMode = navigator->savedCalendarDisplayMode();
        m_initialDate = navigator->savedCalendarDate();
        applyInitialState();
    }
}

void CalendarMaster::applyInitialState()
{
    if (m_calendar && m_initialMode != -1) {
        // Before the calendar reports ranges, so no reload follows.
        const QSignalBlocker quiet(m_calendar);
        // A number that modeOf does not know leaves the control's own mode in place, but the date
        // is still applied.
        if (const auto mode = DesktopCalendar::modeOf(m_initialMode))
            m_calendar->setDisplayMode(*mode);
        m_calendar->setCurrentDate(m_initialDate);
    }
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
    // Giving the same skin again does nothing, which keeps its signals from being connected twice.
    if (!skin || skin == m_skin)
        return;
    m_skin = skin;
    skin->setParent(this);
    layout()->addWidget(skin);
    if (MobileCalendar *calendar = skin->mobileCalendar())
        mobileCalendarAdded(calendar);
    if (CustomCalendarControlBar *bar = skin->controlBar())
        controlBarAdded(bar);
    // The desktop calendar comes before the unscheduled list, so that loading the list can already
    // switch the calendar's drops on through setUnscheduledShown.
    if (DesktopCalendar *calendar = skin->desktopCalendar())
        desktopCalendarAdded(calendar);
    if (QListWidget *list = skin->unscheduledList())
        unscheduledListAdded(list);
    if (QCheckBox *check = skin->blackoutsCheck()) {
        m_blackoutsCheck = check;
        connect(check, &QCheckBox::toggled, this, [this](bool ticked) { m_showBlackouts = ticked; });
    }
    m_searcher = skin->searcher();
    if (QAbstractButton *clear = skin->clearButton())
        connect(clear, &QAbstractButton::clicked, this, &CalendarMaster::onClear);
    if (QAbstractButton *filter = skin->filterButton())
        connect(filter, &QAbstractButton::clicked, this, &CalendarMaster::onFilter);
    if (QAbstractButton *outlook = skin->outlookButton())
        connect(outlook, &QAbstractButton::clicked, this, &CalendarMaster::onExport);
}

void CalendarMaster::controlBarAdded(CustomCalendarControlBar *bar)
{
    m_controlBar = bar;
    // The bar and the desktop calendar may arrive in either order: whichever comes second makes
    // the link, here or in desktopCalendarAdded.
    if (m_calendar)
        bar->setCalendar(m_calendar);
    updateDateLabel();
}

void CalendarMaster::desktopCalendarAdded(DesktopCalendar *calendar)
{
    m_calendar = calendar;
    if (m_controlBar)
        m_controlBar->setCalendar(calendar);
    // The restored mode and date must be in place before visibleRange is read, or the first load
    // would cover the wrong days. The rangeChanged signal is connected further down, after this
    // load.
    applyInitialState();
    m_source.loadVisits(calendar->visibleRange(), m_items);
    m_source.loadActivities(calendar->visibleRange(), m_items);
    ++m_loads;
    // The control gets the address of m_items, so the list object has to stay the same; reloads
    // clear and refill it and then call refresh.
    calendar->setItems(&m_items);
    connect(calendar, &DesktopCalendar::itemChanged, this, &CalendarMaster::onItemChanged);
    const auto open = [this](const CalendarItem &item) {
        if (!item)
            return;
        // The desktop gesture carries no times: the editors take the item's own.
        if (item->isActivity)
            openActivityEditor(item, item->startTime, item->endTime);
        else
            openEditor(item, item->startTime, item->endTime);
    };
    // The preference picks the opening gesture: "itemClick" opens on a single click, and any other
    // value needs a double click.
    if (PreferencesHolder::getCalendarSelectionMode() == u"itemClick"_s)
        connect(calendar, &DesktopCalendar::itemClick, this, open);
    else
        connect(calendar, &DesktopCalendar::itemDoubleClick, this, open);
    connect(calendar, &DesktopCalendar::mouseDownOutside, this, &CalendarMaster::clearBlackoutDisplay);
    connect(calendar, &DesktopCalendar::cellClick, this, &CalendarMaster::clearBlackoutDisplay);
    connect(calendar, &DesktopCalendar::emptyCellDoubleClick, this,
        [this](const QDateTime &start, const QDateTime &end) { openActivityEditor({}, start, end); });
    connect(calendar, &DesktopCalendar::rangeChanged, this, &CalendarMaster::onDesktopRangeChanged);
    connect(calendar, &DesktopCalendar::listItemsDropped, this, &CalendarMaster::onDrop);
    // With setSkin's order the list is not there yet, so drops start switched off here;
    // loadUnscheduled turns them on once it finds visits.
    calendar->setAcceptsListDrops(m_unscheduled && !m_unscheduled->isHidden());
    CalendarStyler::applyOutlookTheme(*calendar);
    CalendarStyler::applyMiniCalendarStyle(*calendar->dateField()->miniCalendar());
    // The blocked times come from whatever the blackout processor holds when the calendar asks.
    // Code that builds or clears that collection therefore calls blockedTimesChanged afterwards.
    calendar->setBlockedTimeFunction(
        [this](const QDateTime &day) { return m_blackoutProcessor->getBlackoutsForDate(day); });
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](const DatabaseTransactionManagerEvent &done) { onWritesDone(done); });
    updateDateLabel();
}

void CalendarMaster::unscheduledListAdded(QListWidget *list)
{
    m_unscheduled = list;
    connect(list, &QListWidget::currentRowChanged, this, &CalendarMaster::onUnscheduledSelected);
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *row) {
        if (auto *renderer = qobject_cast<CalendarUnscheduledItemRenderer *>(m_unscheduled->itemWidget(row)))
            renderer->openPanel();
    });
    loadUnscheduled();
}

bool CalendarMaster::loadUnscheduled(
    const QString &where, const QStringList &names, const QVariantList &values, bool show)
{
    if (!m_unscheduled)
        return false;
    CalendarItems found;
    // No match also empties the list, so rows from an earlier filter cannot be dragged any more.
    // The list is hidden then whatever show says; show only decides whether a hidden list
    // reappears when there are rows.
    if (!m_source.loadUnscheduled(found, where, names, values)) {
        m_unscheduledItems.clear();
        m_unscheduled->clear();
        setUnscheduledShown(false);
        return false;
    }
    m_unscheduledItems = found;
    fillUnscheduledList();
    if (show)
        setUnscheduledShown(true);
    return true;
}

// Builds one row for each entry of m_unscheduledItems, in the same order. Selection and drop use
// the row number as an index into that list, so the two must be changed together: after removing
// entries, call this again.
void CalendarMaster::fillUnscheduledList()
{
    m_unscheduled->clear();
    for (int i = 0; i < m_unscheduledItems.size(); ++i) {
        const CalendarItem &item = m_unscheduledItems.at(i);
        auto *row = new QListWidgetItem(m_unscheduled);
        // The drag carries the visit's number with the row.
        row->setData(Qt::UserRole, item->visitNumber);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        auto *renderer = new CalendarUnscheduledItemRenderer(m_db, m_navigator);
        renderer->setCalItem(item);
        // The row cannot measure the widget laid over it, so it is given the renderer's size. The
        // list owns the widget from setItemWidget on.
        row->setSizeHint(renderer->sizeHint());
        m_unscheduled->setItemWidget(row, renderer);
    }
}

void CalendarMaster::setUnscheduledShown(bool shown)
{
    if (!m_unscheduled)
        return;
    m_unscheduled->setVisible(shown);
    // Drops are taken whenever the list is there to drag from.
    if (m_calendar)
        m_calendar->setAcceptsListDrops(shown);
}

void CalendarMaster::onUnscheduledSelected()
{
    const int row = m_unscheduled ? m_unscheduled->currentRow() : -1;
    // Clearing the list can report row -1, and the bounds check also covers a moment when rows and
    // items differ in number. Without the blackouts box ticked, a selection leaves the blocked
    // times alone.
    if (row < 0 || row >= m_unscheduledItems.size() || !m_showBlackouts)
        return;
    m_blackoutProcessor->buildCalendarBlackoutCollection(m_unscheduledItems.at(row)->visitNumber);
    if (m_calendar)
        m_calendar->blockedTimesChanged();
}

void CalendarMaster::clearBlackoutDisplay()
{
    m_blackoutProcessor->clearBlackouts();
    if (m_calendar)
        m_calendar->blockedTimesChanged();
}

void CalendarMaster::onFilter()
{
    if (!m_searcher) {
        loadUnscheduled(QString(CalendarItemSource::GET_UNSCHEDULED_WHERE));
        return;
    }
    // The base condition has to be set before the query is generated, and the names and values are
    // fetched after it so that they belong to this query. Missing ones become empty lists.
    m_searcher->queryBaseWhere = QString(CalendarItemSource::GET_UNSCHEDULED_WHERE);
    const QString logic = m_searcher->generateQueryLogic();
    loadUnscheduled(logic, m_searcher->getParamNames().value_or(QStringList()),
        m_searcher->getParamValues().value_or(QVariantList()));
}

void CalendarMaster::onClear()
{
    // Only the criteria: the next filter lists every unscheduled visit again.
    if (m_searcher)
        m_searcher->clearSearchers();
}

void CalendarMaster::onExport()
{
    // The items are handed over before the dialog opens, because writeTo is given no more than the
    // path.
    m_exporter.exportToOutlookFile(m_items);
    FileChooser &chooser = m_fileChooser ? *m_fileChooser : FileChooser::system();
    chooser.browseForSave(QString(OutlookCalendarExporter::DIALOG_TITLE), this, this,
        [this](const std::optional<QString> &path) {
            // No path, or an empty one, ends the export without a message.
            if (!path || path->isEmpty())
                return;
            QString error;
            const OutlookCalendarExporter::WriteResult result = m_exporter.writeTo(*path, &error);
            if (result == OutlookCalendarExporter::WriteResult::Ok)
                return;
            log().error(u"onExport: the calendar was not written to {0}: {1}"_s, *path, error);
            AlertManager::showAlertMobile(
                {.message = text(result == OutlookCalendarExporter::WriteResult::NotEnoughStorage
                         ? u"CalendarExportNoSpace"_s
                         : u"CalendarExportFailed"_s)});
        });
}

void CalendarMaster::setViewMode(int mode)
{
    if (!m_calendar)
        return;
    if (const auto shown = DesktopCalendar::modeOf(mode))
        m_calendar->setDisplayMode(*shown);
}

void CalendarMaster::setInitialDate(QDate date)
{
    if (m_calendar)
        m_calendar->setCurrentDate(date);
}

// Reloads visits and activities for the range now shown. onWritesDone calls it too, to drop
// changes that were shown but not stored.
void CalendarMaster::onDesktopRangeChanged()
{
    m_items.clear();
    m_source.loadVisits(m_calendar->visibleRange(), m_items);
    m_source.loadActivities(m_calendar->visibleRange(), m_items);
    ++m_loads;
    m_calendar->refresh();
    updateDateLabel();
}

void CalendarMaster::updateDateLabel()
{
    if (m_controlBar && m_calendar)
        m_controlBar->setDateLabel(m_calendar->dateLabel());
}

void CalendarMaster::refreshCalendar()
{
    if (m_calendar)
        m_calendar->refresh();
    if (m_mobileCalendar)
        m_mobileCalendar->refresh();
}

// Handles a move or resize on the desktop calendar. An activity is written straight away, while a
// visit must first pass validateScheduleAttempt. In both cases the item takes its new times before
// the queue has answered; if the write fails, onWritesDone reloads the stored ones.
void CalendarMaster::onItemChanged(const CalendarItem &item, const QDateTime &start, const QDateTime &end)
{
    if (!item || item->readOnly)
        return;
    if (item->isActivity) {
        const ActivityWriter writer(m_db, m_clock, m_userName, ResourceManager::instance());
        queueDesktopWrite(writer.updateTimes(item->activitySeq, start, end));
        item->startTime = start;
        item->endTime = end;
        m_calendar->refresh();
        return;
    }
    try {
        m_blackoutProcessor->validateScheduleAttempt(*item, start);
    } catch (const SchedulingError &refused) {
        AlertManager::showAlertMobile({.message = refused.message()});
        // Back where its stored times put it.
        m_calendar->refresh();
        return;
    }
    saveVisitItem(item->visitNumber, start, end);
    item->startTime = start;
    item->endTime = end;
    m_calendar->refresh();
}

void CalendarMaster::saveVisitItem(const QString &visitNumber, const QDateTime &start, const QDateTime &end)
{
    const VisitReschedule reschedule(m_db, m_clock, m_userName);
    // Without a transaction nothing is queued, so no answer will follow for this call; the log is
    // the only trace.
    if (const std::optional<Transaction> transaction = reschedule.reschedule(visitNumber, start, end))
        queueDesktopWrite(*transaction);
    else
        log().warn(u"saveVisitItem: visit {0} has no row to reschedule"_s, visitNumber);
}

void CalendarMaster::queueDesktopWrite(const Transaction &transaction)
{
    // Activity changes from queueActivityChange run through the same queue. The flag lets
    // onWritesDone tell a failed move, resize or drop from a failure that is reported elsewhere.
    m_desktopWritePending = true;
    m_queue->addTransaction(transaction);
}

// Gives the start for a visit dropped on a whole day: the opening time of the window combined from
// all its time_range rows, or midnight when they yield no window.
QDateTime CalendarMaster::windowStart(const QtxCalendarObject &visit, QDate day) const
{
    const SqlResult rows = m_db.executeQuery(
        QString(BlackoutProcessor::QUERY_SCHEDULE_WINDOW), {u":visit_no"_s}, {visit.visitNumber});
    QStringList texts;
    for (const SqlRow &row : rows)
        texts.append(row.text(u"time_range"_s));
    const std::optional<BlackoutProcessor::DailyWindow> window = BlackoutProcessor::combineWindow(texts);
    return QDateTime(day, window ? window->start : QTime(0, 0));
}

// Schedules an unscheduled visit where it was dropped: find the item, work out its start, check
// it, then move it from the list to the calendar and queue the write. Every early return comes
// before the first change, so a refused drop leaves list and calendar as they were.
void CalendarMaster::onDrop(const QMimeData *data, const QPoint &at)
{
    if (!m_calendar || !m_unscheduled || !data)
        return;
    const QList<int> rows = draggedRows(data);
    // One visit is scheduled per drop: the first dragged row counts and others are ignored. The
    // row comes from the drag data, so it is checked against the items before use.
    if (rows.isEmpty() || rows.first() < 0 || rows.first() >= m_unscheduledItems.size())
        return;
    const std::optional<QDateTime> dropped = m_calendar->dateTimeAt(at);
    if (!dropped)
        return;
    // A copy, not a reference: the entry is removed from m_unscheduledItems below, while the item
    // is still needed.
    const CalendarItem item = m_unscheduledItems.at(rows.first());
    // A month's day has no time: the visit starts when its day's window opens.
    const QDateTime start = m_calendar->displayMode() == DesktopCalendar::Mode::Month
        ? windowStart(*item, dropped->date())
        : *dropped;
    try {
        m_blackoutProcessor->validateScheduleAttempt(*item, start);
    } catch (const SchedulingError &refused) {
        AlertManager::showAlertMobile({.message = refused.message()});
        return;
    }
    // The end follows from the visit's duration: a start at 09:00 and 90 minutes give 10:30.
    const QDateTime end = SchedulingUtil::getNewDateByMinutes(
        start, SchedulingUtil::getVisitDurationInMinutes(m_db, item->visitNumber));
    item->startTime = start;
    item->endTime = end;
    // Every row of the visit goes: a visit at two facilities has one for each.
    for (int i = static_cast<int>(m_unscheduledItems.size()) - 1; i >= 0; --i) {
        // Counting down keeps the indexes right, as a removal shifts only entries already looked
        // at. With visits A, B, A, index 2 goes, 1 stays, 0 goes, and B is left.
        if (m_unscheduledItems.at(i)->visitNumber == item->visitNumber)
            m_unscheduledItems.removeAt(i);
    }
    fillUnscheduledList();
    if (m_unscheduledItems.isEmpty())
        setUnscheduledShown(false);
    m_items.append(item);
    m_calendar->refresh();
    saveVisitItem(item->visitNumber, start, end);
    m_pendingDrop = item;
}

void CalendarMaster::onWritesDone(const DatabaseTransactionManagerEvent &done)
{
    // Both marks are taken and reset before any return, so a later answer from the queue cannot
    // act on them again.
    const CalendarItem dropped = std::exchange(m_pendingDrop, {});
    const bool desktopWrite = std::exchange(m_desktopWritePending, false);
    if (done.errorEncountered()) {
        // A failed activity change has its own listener, which shows the message and reloads.
        if (!desktopWrite)
            return;
        log().error(u"onWritesDone: a change on the calendar was not written: {0}"_s, done.errorMessage());
        AlertManager::showAlertMobile({.message = text(u"SchedulerProcessorMessageError"_s)});
        // Everything where the database has it, a dropped visit back in the list.
        onDesktopRangeChanged();
        // The list is shown again explicitly, because dropping its last visit had hidden it.
        loadUnscheduled({}, {}, {}, true);
        return;
    }
    // The editor waits for the successful write. A month drop took its time from windowStart and
    // not from the place of the drop, so the visit is opened there; in other modes the drop itself
    // gave the time.
    if (dropped && m_calendar && m_calendar->displayMode() == DesktopCalendar::Mode::Month)
        openEditor(dropped, dropped->startTime, dropped->endTime);
}

void CalendarMaster::mobileCalendarAdded(MobileCalendar *calendar)
{
    m_mobileCalendar = calendar;
    applyInitialState();
    // Unlike the desktop calendar, the mobile one starts with visits alone; activities come in
    // through reload(true).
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
    // Remembered so that the reload after a failed activity write brings back the same kinds of
    // items.
    m_withActivities = withActivities;
    // If the skin has both controls, the desktop calendar's range decides and the mobile one is
    // not refreshed here.
    if (m_calendar) {
        m_source.loadVisits(m_calendar->visibleRange(), m_items);
        if (withActivities)
            m_source.loadActivities(m_calendar->visibleRange(), m_items);
        ++m_loads;
        m_calendar->refresh();
        return;
    }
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
    // Sent after the reload, so listeners already find the new range's items.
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

// The times are ignored, and the editor works from the item itself. Mode and date of the calendar
// go along, the desktop's taking precedence over the mobile's; without either, the mode is -1, the
// number setNavigator takes as none.
void CalendarMaster::openEditor(const CalendarItem &item, const QDateTime &, const QDateTime &)
{
    auto *window = new CalendarVisitEditorWindow(m_db, m_clock, m_userName);
    window->setNavigator(m_navigator);
    window->setMobileCalendar(m_mobileCalendar);
    int mode = m_mobileCalendar ? MobileCalendar::modeNumber(m_mobileCalendar->displayMode()) : -1;
    QDate date = m_mobileCalendar ? m_mobileCalendar->currentDate() : QDate();
    if (m_calendar) {
        mode = DesktopCalendar::modeNumber(m_calendar->displayMode());
        date = m_calendar->currentDate();
    }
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
    // Changes queued before the answer comes share one listener, so a failure is told once and not
    // once per change. The answer resets the flag, and the next change listens anew.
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
    // The desktop's screen has room for the editors' whole forms.
    window->popUpOver(this, m_calendar ? QSize(400, 300) : QSize());
    // The list holds guarded pointers: a window deleted elsewhere turns null here and is swept out
    // by eventFilter at the next press.
    m_openWindows.append(window);
    // One filter serves all open windows; taking it off first keeps it installed once, however
    // many editors are opened.
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
}

void CalendarMaster::onEditorClose()
{
    refreshCalendar();
    // A hidden list stays hidden; one without rows is hidden.
    if (m_unscheduled)
        loadUnscheduled({}, {}, {}, false);
}

// Watches presses in the whole application while editors are open and closes those pressed outside
// of. It returns false on every path, so no event is withheld from its receiver.
bool CalendarMaster::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    // Qt also delivers a press to the native window object, which is not a widget; that one is
    // passed over.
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
        // The rectangle test counts a point over the editor as inside even when the press was
        // delivered to a widget that is not its child.
        const bool inside = window == target || window->isAncestorOf(target)
            || QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(global);
        // Pop-ups the window opened (a picker's calendar) are its own.
        const bool ownPopUp = target->window() != window->window();
        if (!inside && !ownPopUp) {
            window->close();
            it = m_openWindows.erase(it);
            continue;
        }
        // Only a window that stays moves the iterator on; after an erase it already points to the
        // next entry.
        ++it;
    }
    if (m_openWindows.isEmpty())
        qApp->removeEventFilter(this);
    return false;
}

} // namespace qtx

#include "moc_CalendarMaster.cpp"
