/*
 * Lets the user pick a start and end for one visit and passes the result to a ScheduleProcessor.
 * setVisitNumber() fills the picker with bounds at once and leaves the blackouts pending; an
 * application-wide event filter then loads them at the first press or keyboard focus. save() and
 * unschedule() subscribe to the processor before calling it, and relay() turns its answer, or a
 * local validation error, into one event on this widget.
 */
#include "calendar/widgets/CalendarVisitScheduler.h"

#include "calendar/DateUtil.h"
#include "calendar/ScheduleProcessor.h"
#include "calendar/ScheduleProcessorEvent.h"
#include "controls/widgets/DatePicker.h"
#include "controls/widgets/DateRange.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QStackedLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString text(QLatin1StringView key)
{
    return ResourceManager::instance().getString(QString(key));
}
} // namespace

// Members are initialised in the order the header declares them, so m_dateRange must stay declared
// before m_picker, which is built from it.
CalendarVisitScheduler::CalendarVisitScheduler(
    Database &db, const Clock &clock, const QString &userName, QWidget *parent)
    : QWidget(parent)
    , m_processor(std::make_unique<ScheduleProcessor>(db, clock, userName, ResourceManager::instance()))
    , m_dateRange(new DateRange(nullptr, clock))
    , m_picker(m_dateRange)
{
    setObjectName(u"scheduler"_s);
    m_states = new QStackedLayout(this);
    m_states->setContentsMargins(0, 0, 0, 0);
    m_dateRange->setObjectName(u"dateRange"_s);
    m_dateRange->lowPicker()->setTimeAllowed(true);
    m_dateRange->highPicker()->setTimeAllowed(true);
    m_states->addWidget(m_dateRange);
    m_loading = new QLabel(text(LOADING_KEY));
    m_loading->setObjectName(u"schedulerLoading"_s);
    m_loading->setAlignment(Qt::AlignCenter);
    StyleRegistry::instance().applyTextStyle(m_loading, u"text14Bold"_s);
    m_states->addWidget(m_loading);
    m_states->setCurrentWidget(m_dateRange);

    // The blackouts are read in the timer's slot, on the GUI thread. The short delay lets the
    // event loop paint the loading label first; reading straight from the press would block before
    // it showed.
    m_loadingTimer.setSingleShot(true);
    m_loadingTimer.setInterval(LOADING_DELAY_MS);
    connect(&m_loadingTimer, &QTimer::timeout, this, &CalendarVisitScheduler::loadBlackouts);
    // Presses on the picker and on what it opens are heard before they arrive.
    qApp->installEventFilter(this);
}

CalendarVisitScheduler::~CalendarVisitScheduler()
{
    // Stops the filter before the members it reads are torn down.
    qApp->removeEventFilter(this);
}

QString CalendarVisitScheduler::currentState() const
{
    return m_states->currentWidget() == m_loading ? u"loading"_s : u"base"_s;
}

// Starts over for a visit, even when the number is the same as before: the bounds are applied
// again and the blackouts become pending again.
void CalendarVisitScheduler::setVisitNumber(const QString &visitNumber)
{
    m_visitNumber = visitNumber;
    m_states->setCurrentWidget(m_dateRange);
    m_boundsPending = true;
    m_blackoutsPending = true;
    applyBounds();
}

void CalendarVisitScheduler::applyBounds()
{
    if (!m_boundsPending)
        return;
    m_boundsPending = false;
    // The processor needs its target before it works out the bounds, so this call comes first.
    m_processor->setDateRange(&m_picker);
    m_processor->processScheduleBounds(m_visitNumber);
}

bool CalendarVisitScheduler::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the events of every object in the application, so anything other than the
    // date range and the widgets inside it is let through untouched.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != m_dateRange && !m_dateRange->isAncestorOf(widget)))
        return false;
    // The release of a press that started the loading is not a tap either.
    if (m_swallowRelease && event->type() == QEvent::MouseButtonRelease) {
        m_swallowRelease = false;
        return true;
    }
    // Without a visit number nothing is loaded, and the blackouts stay pending for a later visit.
    if (!m_blackoutsPending || m_visitNumber.isEmpty())
        return false;
    // Qt reports the second of two quick presses as a double click, so both types count as a
    // press. Clearing the flag first means one load per visit: the next press reaches the picker.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        m_blackoutsPending = false;
        m_swallowRelease = true;
        enterLoading();
        return true;
    }
    // A picker reached by the keyboard gets its blackouts before the first
    // key; the focus stays where it went.
    if (event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
        m_blackoutsPending = false;
        m_processor->buildBlackoutsForVisit(m_visitNumber);
    }
    return false;
}

void CalendarVisitScheduler::enterLoading()
{
    m_states->setCurrentWidget(m_loading);
    m_loadingTimer.start();
}

void CalendarVisitScheduler::loadBlackouts()
{
    m_processor->buildBlackoutsForVisit(m_visitNumber);
    // The picker comes back only after its blackouts are in, so it cannot be used half filled.
    m_states->setCurrentWidget(m_dateRange);
}

void CalendarVisitScheduler::save()
{
    const QDateTime start = m_dateRange->lowPicker()->date();
    const QDateTime end = m_dateRange->highPicker()->date();
    if (!start.isValid() || !end.isValid()) {
        relay(ScheduleProcessorEvent::VISIT_SCHEDULE_ERROR, text(DATES_NOT_SET_KEY));
        return;
    }
    // Equal times are refused as well: 9:00 to 9:00 ends here, while 9:00 to 9:01 goes on to the
    // processor.
    if (end <= start) {
        relay(ScheduleProcessorEvent::VISIT_SCHEDULE_ERROR, text(END_START_KEY));
        return;
    }
    m_lastStart = DateUtil::toMinute(start);
    m_lastEnd = DateUtil::toMinute(end);
    // Subscribing comes before the request, so an answer given during the call is still heard.
    listen();
    m_processor->saveVisitSchedule(m_visitNumber, m_lastStart, m_lastEnd, advanceSchedule);
}

void CalendarVisitScheduler::unschedule()
{
    listen();
    m_processor->unscheduleVisit(m_visitNumber);
}

void CalendarVisitScheduler::listen()
{
    for (const QLatin1StringView type :
        {ScheduleProcessorEvent::VISIT_SCHEDULE_COMPLETE, ScheduleProcessorEvent::VISIT_SCHEDULE_ERROR}) {
        // Removing first keeps one listener for each type, however many requests are made;
        // otherwise a single answer would be relayed several times.
        EventTarget::removeEventListeners(m_processor.get(), QString(type), this);
        EventTarget::listen<ScheduleProcessorEvent>(m_processor.get(), QString(type), this,
            [this, type](ScheduleProcessorEvent &event) { relay(type, event.message); });
    }
}

// Both listeners go before the event is dispatched. A handler may therefore call save() again at
// once, and the listeners of that new request stay in place. The message is passed on for errors
// only; a completed request carries an empty one.
void CalendarVisitScheduler::relay(QLatin1StringView type, const QString &message)
{
    for (const QLatin1StringView each :
        {ScheduleProcessorEvent::VISIT_SCHEDULE_COMPLETE, ScheduleProcessorEvent::VISIT_SCHEDULE_ERROR})
        EventTarget::removeEventListeners(m_processor.get(), QString(each), this);
    ScheduleProcessorEvent event(type,
        type == ScheduleProcessorEvent::VISIT_SCHEDULE_ERROR ? message : QString(), m_lastStart, m_lastEnd);
    EventTarget::dispatchEvent(this, event);
}

} // namespace qtx

#include "moc_CalendarVisitScheduler.cpp"
