/*
 * Feeds a visit's scheduling limits to a picker, and saves or removes the visit's schedule through
 * a write queue. processScheduleBounds reads the rows, sets up the picker and keeps the two bounds
 * that saveVisitSchedule later tests against, so it has to run for the same visit before a save.
 * The blackout overrides turn the entries they are given into picker calls. Outcomes are
 * dispatched as events: a refused start at once, a write result when the queue completes.
 */
#include "calendar/ScheduleProcessor.h"

#include "calendar/DateUtil.h"
#include "calendar/SchedulePicker.h"
#include "calendar/ScheduleProcessorEvent.h"
#include "calendar/SchedulingError.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "platform/core/WallClock.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.calendar.ScheduleProcessor"_s);
    return logger;
}
} // namespace

ScheduleProcessor::ScheduleProcessor(
    Database &db, const Clock &clock, QString userName, ResourceManager &texts, QObject *parent)
    : BlackoutProcessor(db, clock, texts, parent)
    , m_reschedule(db, clock, std::move(userName))
    , m_queue(new DatabaseTransactionManager(&db, true, this))
{ }

ScheduleProcessor::~ScheduleProcessor() = default;

void ScheduleProcessor::processScheduleBounds(const QString &visitNumber)
{
    const SqlResult rows = db().executeQuery(QString(QUERY_SCHEDULE_WINDOW), {u":visit_no"_s}, {visitNumber});
    if (rows.isEmpty())
        return;
    QDateTime lower;
    QDateTime upper;
    QStringList windows;
    for (const SqlRow &row : rows) {
        const QDateTime actualStart = row.dateTime(u"actualStart"_s);
        const QDateTime actualEnd = row.dateTime(u"actualEnd"_s);
        const QDateTime currentStart = row.dateTime(u"currentStart"_s);
        const QDateTime currentEnd = row.dateTime(u"currentEnd"_s);
        // Actual times win over current ones, and a pair counts only with both ends valid. This
        // runs per row, so with several rows the last full pair is set last.
        if (m_picker && actualStart.isValid() && actualEnd.isValid()) {
            m_picker->setStartInitialDate(actualStart.toLocalTime());
            m_picker->setEndInitialDate(actualEnd.toLocalTime());
        } else if (m_picker && currentStart.isValid() && currentEnd.isValid()) {
            m_picker->setStartInitialDate(currentStart.toLocalTime());
            m_picker->setEndInitialDate(currentEnd.toLocalTime());
        }
        const QDateTime low = DateUtil::toLocal(row.dateTime(u"DAT_RANGE_LOW"_s));
        const QDateTime high = DateUtil::toLocal(row.dateTime(u"DAT_RANGE_HIGH"_s));
        // The rows are narrowed to their common stretch: lows of 3 and 5 March keep the 5th, highs
        // of 18 and 20 March keep the 18th. Invalid dates set no limit.
        if (low.isValid() && (!lower.isValid() || low > lower))
            lower = low;
        if (high.isValid() && (!upper.isValid() || high < upper))
            upper = high;
        windows.append(row.text(u"time_range"_s));
    }
    if (lower.isValid()) {
        m_minScheduledDate = lower;
        if (m_picker)
            m_picker->setFloorDate(lower.date());
    }
    if (upper.isValid()) {
        // A deadline given as a day allows the whole of that day.
        if (upper.time().hour() == 0)
            upper = WallClock::at(upper.date(), QTime(23, 59, upper.time().second()));
        m_maxScheduledDate = upper;
        if (m_picker)
            m_picker->setCeilingDate(upper.date());
    }
    // The texts of all rows are combined at once; without a resulting window the picker's time
    // window is not touched.
    const std::optional<DailyWindow> window = combineWindow(windows);
    if (m_picker && window)
        m_picker->setScheduleTimeWindow(
            window->start.hour(), window->start.minute(), window->end.hour(), window->end.minute());
}

void ScheduleProcessor::processVisitSchedule(const QString &visitNumber)
{
    processScheduleBounds(visitNumber);
    buildBlackoutsForVisit(visitNumber);
}

void ScheduleProcessor::setScheduleBounds(const QDateTime &, const QDateTime &)
{ }

void ScheduleProcessor::addWeekdayBlackout(const QString &dayText, const QString &timeText)
{
    const std::optional<int> day = DateUtil::dayOfWeekToNumber(dayText);
    if (!day || !m_picker)
        return;
    // Null, the default argument, means the whole weekday. An empty but non-null text is not null
    // and goes on to be parsed.
    if (timeText.isNull()) {
        m_picker->addBlackoutDayOfWeek(day);
        return;
    }
    const TimeRangeText::Parsed time = readBlackoutTime(timeText);
    // A text that does not read as a range adds nothing, rather than blocking the whole day.
    if (time.kind != TimeRangeText::Kind::Range)
        return;
    m_picker->addBlackoutTimeForDayOfWeek(
        *day, time.start.hour(), time.start.minute(), time.end.hour(), time.end.minute());
}

void ScheduleProcessor::addDateBlackout(const QDateTime &date, const QString &timeText)
{
    if (!m_picker)
        return;
    const QDate day = date.toLocalTime().date();
    // As for weekdays, a null text blocks the whole day and a range only its hours.
    if (timeText.isNull()) {
        m_picker->addBlackoutDate(day);
        return;
    }
    const TimeRangeText::Parsed time = readBlackoutTime(timeText);
    if (time.kind != TimeRangeText::Kind::Range)
        return;
    m_picker->addBlackoutTime(
        day, time.start.hour(), time.start.minute(), time.end.hour(), time.end.minute());
}

void ScheduleProcessor::dispatchError(const QString &message)
{
    // The event lives on the stack during the dispatch, so a listener that needs the message later
    // has to copy it.
    ScheduleProcessorEvent event(ScheduleProcessorEvent::VISIT_SCHEDULE_ERROR, message);
    EventTarget::dispatchEvent(this, event);
}

void ScheduleProcessor::saveVisitSchedule(
    const QString &visitNumber, const QDateTime &startDate, const QDateTime &endDate, double advanceSchedule)
{
    // The rules answer by throwing, so getting past this block means the start was accepted. The
    // bounds are still invalid dates if processScheduleBounds never ran.
    try {
        validateVisitSchedule(
            visitNumber, startDate, endDate, m_minScheduledDate, m_maxScheduledDate, advanceSchedule);
    } catch (const SchedulingError &error) {
        dispatchError(error.message());
        return;
    }
    const std::optional<Transaction> transaction = m_reschedule.reschedule(visitNumber, startDate, endDate);
    // Without a transaction the queue is not touched; the log names the visit while the user gets
    // the general save message.
    if (!transaction) {
        log().error(u"saveVisitSchedule: the visit {0} has no row; nothing is written"_s, visitNumber);
        dispatchError(texts().getString(QString(SAVE_ERROR_KEY)));
        return;
    }
    enqueue(*transaction);
}

void ScheduleProcessor::unscheduleVisit(const QString &visitNumber)
{
    // Removal goes straight to the queue, with no test against bounds or blackouts.
    enqueue(m_reschedule.unschedule(visitNumber));
}

// Requests made while a run is being written join it: one completion answers all.
void ScheduleProcessor::enqueue(const Transaction &transaction)
{
    // The flag keeps one listener per run; a second one would dispatch the outcome twice.
    if (!m_listening) {
        m_listening = true;
        EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
            QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
            [this](const DatabaseTransactionManagerEvent &done) {
                // The flag and the listener are cleared before any event goes out, so a handler
                // that saves again registers afresh for the next run. Clearing them afterwards
                // would remove that new listener.
                m_listening = false;
                EventTarget::removeEventListeners(
                    m_queue, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this);
                if (done.errorEncountered()) {
                    log().error(u"processingDone: the schedule was not written: {0}"_s, done.errorMessage());
                    dispatchError(texts().getString(QString(SAVE_ERROR_KEY)));
                    return;
                }
                ScheduleProcessorEvent complete(ScheduleProcessorEvent::VISIT_SCHEDULE_COMPLETE);
                EventTarget::dispatchEvent(this, complete);
            });
    }
    // Added after the listener is in place, so even an immediate completion would be heard.
    m_queue->addTransaction(transaction);
}

} // namespace qtx

#include "moc_ScheduleProcessor.cpp"
