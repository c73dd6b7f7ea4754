/*
 * Answers two questions about a visit: whether it may start at a given time, and which parts of a
 * day are blocked. The first path, validateScheduleAttempt, reads the database afresh and throws a
 * SchedulingError with a translated message at the first rule broken. The second needs two steps:
 * buildCalendarBlackoutCollection gathers bounds and blackouts into m_collection, then
 * getBlackoutsForDate works out one day from it. Both paths get their blackouts from blackoutRows,
 * and times are compared by the local clock reading.
 */
#include "calendar/BlackoutProcessor.h"

#include "calendar/DateUtil.h"
#include "calendar/QtxCalendarObject.h"
#include "calendar/SchedulingError.h"
#include "database/Database.h"
#include "platform/core/Clock.h"
#include "platform/core/NumberText.h"
#include "platform/core/WallClock.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.calendar.BlackoutProcessor"_s);
    return logger;
}

const QString visitParameter = u":visit_no"_s;

// Both ends count as inside, so a blackout from 9:00 to 10:00 also refuses a start at exactly
// 10:00.
bool withinClockReading(QTime reading, QTime from, QTime to)
{
    return reading >= from && reading <= to;
}
} // namespace

BlackoutProcessor::BlackoutProcessor(
    Database &db, const Clock &clock, ResourceManager &texts, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_clock(clock)
    , m_texts(texts)
    , m_dayPattern(texts.getString(QString(FORMAT_DATE_KEY)))
{
    // Built in the body from the day pattern fetched above, so that full and day-only dates in
    // messages share one form.
    m_fullPattern = m_dayPattern + u' ' + texts.getString(QString(FORMAT_TIME_KEY));
}

BlackoutProcessor::~BlackoutProcessor() = default;

QString BlackoutProcessor::fullDate(const QDateTime &date) const
{
    return date.toLocalTime().toString(m_fullPattern);
}

QString BlackoutProcessor::dayDate(const QDateTime &date) const
{
    return date.toLocalTime().toString(m_dayPattern);
}

QString BlackoutProcessor::message(
    QLatin1StringView key, QLatin1StringView placeholder, const QString &value) const
{
    return ResourceManager::replaceFirst(m_texts.getString(QString(key)), QString(placeholder), value);
}

void BlackoutProcessor::validateVisitSchedule(const QString &visitNumber, const QDateTime &startDate,
    const QDateTime &endDate, const QDateTime &minScheduled, const QDateTime &maxScheduled,
    double advanceSchedule)
{
    // Carries just the fields the checks read, so both entry points run through the same rules in
    // the same order.
    QtxCalendarObject item;
    item.visitNumber = visitNumber;
    item.minSchedule = minScheduled;
    item.maxSchedule = maxScheduled;
    item.advanceSchedule = advanceSchedule;
    validateScheduleAttempt(item, startDate, endDate);
}

// Tests the start alone; the end date plays no part. The checks on values at hand come before
// those that query the database, and this order decides which message the user sees when several
// rules are broken. A start exactly on the minimum or maximum passes.
void BlackoutProcessor::validateScheduleAttempt(
    const QtxCalendarObject &calendarItem, const QDateTime &startDate, const QDateTime & /*endDate*/)
{
    if (calendarItem.minSchedule.isValid() && startDate < calendarItem.minSchedule)
        throw SchedulingError(message(BEFORE_MIN_KEY, "%DATE%"_L1, fullDate(calendarItem.minSchedule)));
    if (calendarItem.maxSchedule.isValid() && startDate > calendarItem.maxSchedule)
        throw SchedulingError(message(AFTER_MAX_KEY, "%DATE%"_L1, fullDate(calendarItem.maxSchedule)));
    if (calendarItem.hasAdvanceSchedule()) {
        const double days = calendarItem.advanceSchedule;
        const QDate today = m_clock.now().toLocalTime().date();
        // Part days are cut off: on 10 March, 2.7 days gives a limit of 12 March 0:00. A start at
        // that very midnight is refused and one at 0:01 passes. The message still shows the 2.7.
        const QDateTime limit = DateUtil::startOfDay(today.addDays(qint64(std::trunc(days))));
        if (limit >= startDate)
            throw SchedulingError(message(ADVANCE_KEY, "%NUMBER%"_L1, NumberText::toText(days)));
    }
    validateScheduleAttemptTimeWindow(calendarItem.visitNumber, startDate);
    testBlackouts(calendarItem.visitNumber, startDate);
}

// Narrows the rows to one daily window with the latest start and the earliest end. No usable row
// gives nullopt, which the caller takes as no limit.
std::optional<BlackoutProcessor::DailyWindow> BlackoutProcessor::combineWindow(const QStringList &timeTexts)
{
    std::optional<DailyWindow> window;
    for (const QString &text : timeTexts) {
        const TimeRangeText::Parsed parsed = TimeRangeText::parseWindow(text);
        // In this switch, continue moves on to the next row, while break leads to the narrowing
        // below.
        switch (parsed.kind) {
        case TimeRangeText::Kind::NoRange:
            // Replaces whatever the earlier rows gave, so row order matters: a range before this
            // row is forgotten, one after it still narrows the window.
            window = DailyWindow{QTime(0, 0), QTime(23, 0)};
            continue;
        case TimeRangeText::Kind::Unreadable:
            log().warn(u"combineWindow: the window text {0} is no time range and is passed over"_s, text);
            continue;
        case TimeRangeText::Kind::Range:
            break;
        }
        if (parsed.endMoved)
            log().warn(u"combineWindow: the window {0} ends before it starts; it runs to 23:59"_s, text);
        if (!window) {
            window = DailyWindow{parsed.start, parsed.end};
            continue;
        }
        // Hours alone decide, so on equal hours the earlier row's minutes stay.
        if (parsed.start.hour() > window->start.hour())
            window->start = parsed.start;
        // Rows 08:30-17:00 and 08:45-16:30 combine to 08:30-16:30. Rows that share no time, such
        // as 8-10 and 14-16, leave a start of 14:00 and an end of 10:00, and then every start is
        // refused.
        if (parsed.end.hour() < window->end.hour())
            window->end = parsed.end;
    }
    return window;
}

void BlackoutProcessor::validateScheduleAttemptTimeWindow(const QString &visitNumber, const QDateTime &start)
{
    const SqlResult rows = m_db.executeQuery(QString(QUERY_SCHEDULE_WINDOW), {visitParameter}, {visitNumber});
    QStringList texts;
    for (const SqlRow &row : rows)
        texts.append(row.text(u"time_range"_s));
    const std::optional<DailyWindow> window = combineWindow(texts);
    if (!window)
        return;
    const QDateTime local = start.toLocalTime();
    // The window holds for any day, so the time of day is compared by itself. Both edges pass, and
    // the message puts the edge that was missed on the day of the attempt.
    const QTime reading = local.time();
    if (reading < window->start)
        throw SchedulingError(
            message(WINDOW_LOW_KEY, "%DATE%"_L1, fullDate(WallClock::at(local.date(), window->start))));
    if (reading > window->end)
        throw SchedulingError(
            message(WINDOW_HIGH_KEY, "%DATE%"_L1, fullDate(WallClock::at(local.date(), window->end))));
}

// Lists the visit's own blackouts first and then the general ones. testBlackouts stops at the
// first match, so a visit's own blackout decides the message when both apply.
QList<BlackoutProcessor::BlackoutRow> BlackoutProcessor::blackoutRows(const QString &visitNumber) const
{
    QList<BlackoutRow> rows;
    const auto take = [&rows](const SqlResult &result) {
        for (const SqlRow &row : result) {
            BlackoutRow blackout;
            blackout.weekday = row.text(u"WEEKLY_BLACKOUT_DATE"_s);
            // A weekday takes precedence: when it is set, the row's date is not read.
            if (!blackout.isWeekly()) {
                blackout.day = DateUtil::localDay(row.dateTime(u"BLACKOUT_DATE"_s));
                if (!blackout.day.isValid())
                    continue; // neither a weekday nor a date
            }
            const QString time = row.text(u"BLACKOUT_TIME"_s);
            // Empty text is turned into a null string, because the code that builds the ranges
            // tests isNull() to tell a whole-day blackout from a timed one.
            blackout.timeText = time.isEmpty() ? QString() : time;
            rows.append(blackout);
        }
    };
    take(m_db.executeQuery(QString(QUERY_BLACKOUTS), {visitParameter}, {visitNumber}));
    take(m_db.executeQuery(QString(QUERY_GENERIC_BLACKOUTS)));
    return rows;
}

// Parses and also logs, so the check and the collection report bad texts alike. An unreadable text
// comes back as such, and it is the caller that drops the row.
TimeRangeText::Parsed BlackoutProcessor::readBlackoutTime(const QString &timeText)
{
    const TimeRangeText::Parsed parsed = TimeRangeText::parseBlackout(timeText);
    if (parsed.kind == TimeRangeText::Kind::Unreadable)
        log().warn(
            u"readBlackoutTime: the blackout time {0} is no time range; the blackout is dropped"_s, timeText);
    else if (parsed.endMoved)
        log().warn(
            u"readBlackoutTime: the blackout time {0} ends before it starts; it runs to 23:59"_s, timeText);
    return parsed;
}

void BlackoutProcessor::testBlackouts(const QString &visitNumber, const QDateTime &start) const
{
    const QDateTime local = start.toLocalTime();
    const QTime reading = local.time();
    const int weekday = DateUtil::weekdayNumber(local.date());
    for (const BlackoutRow &row : blackoutRows(visitNumber)) {
        if (row.isWeekly()) {
            // A day name that cannot be read matches no weekday, so the row is passed over.
            const std::optional<int> day = DateUtil::dayOfWeekToNumber(row.weekday);
            if (!day || *day != weekday)
                continue;
            if (!row.isTimed())
                throw SchedulingError(message(WEEKLY_DAY_KEY, "%DATE%"_L1, dayDate(start)));
        } else if (row.day != local.date()) {
            continue;
        } else if (!row.isTimed()) {
            throw SchedulingError(message(BLACKOUT_DAY_KEY, "%DATE%"_L1, fullDate(start)));
        }
        // Rows that reach this point fall on the day of the start and carry a time text; the
        // branches above have passed over or thrown for the others.
        const TimeRangeText::Parsed time = readBlackoutTime(row.timeText);
        if (time.kind == TimeRangeText::Kind::Unreadable)
            continue;
        // A text that parses as NoRange blocks the whole day, whatever the clock reading.
        if (time.kind == TimeRangeText::Kind::NoRange || withinClockReading(reading, time.start, time.end))
            throw SchedulingError(
                message(row.isWeekly() ? WEEKLY_KEY : BLACKOUT_TIME_KEY, "%DATE%"_L1, fullDate(start)));
    }
}

std::optional<QtxDateRanges> BlackoutProcessor::buildCalendarBlackoutCollection(const QString &visitNumber)
{
    // Must be set before buildScheduleBounds, which takes the visit number from this member.
    m_visitNumber = visitNumber;
    m_collection.clear();
    // Has to be emptied along with the collection: getBlackoutsForDate compares sizes alone, so
    // three new ranges in place of three old ones would otherwise be read with the old days.
    m_prepared.clear();
    buildScheduleBounds();
    buildBlackoutsForVisit(visitNumber);
    if (m_collection.isEmpty())
        return std::nullopt;
    return m_collection;
}

void BlackoutProcessor::clearBlackouts()
{
    m_collection.clear();
    m_prepared.clear();
    m_dayList.clear();
}

void BlackoutProcessor::buildScheduleBounds()
{
    const SqlResult rows = m_db.executeQuery(QString(SCHEDULE_BOUNDS), {visitParameter}, {m_visitNumber});
    QDateTime lower;
    QDateTime upper;
    // Several rows give the tightest pair: before-dates of 1 and 3 June leave 3 June, deadlines of
    // 10 and 12 June leave 10 June. Missing dates are passed over, so either bound may stay
    // invalid.
    for (const SqlRow &row : rows) {
        const QDateTime low = DateUtil::toLocal(row.dateTime(u"DONT_SCHDL_BEFORE_DATE"_s));
        const QDateTime high = DateUtil::toLocal(row.dateTime(u"DEADLINE_DATE"_s));
        if (low.isValid() && (!lower.isValid() || low > lower))
            lower = low;
        if (high.isValid() && (!upper.isValid() || high < upper))
            upper = high;
    }
    setScheduleBounds(lower, upper);
}

// Stores a bound as a range with a start and a flag but no end, since it is open on one side.
// addRangeForDay supplies the other edge for the day asked about.
void BlackoutProcessor::setScheduleBounds(const QDateTime &lowDate, const QDateTime &highDate)
{
    if (highDate.isValid()) {
        QtxDateRange range;
        range.start = highDate;
        range.isUpperBound = true;
        pushToBlackouts(range);
    }
    if (lowDate.isValid()) {
        QtxDateRange range;
        range.start = lowDate;
        range.isLowerBound = true;
        pushToBlackouts(range);
    }
}

void BlackoutProcessor::buildBlackoutsForVisit(const QString &visitNumber)
{
    for (const BlackoutRow &row : blackoutRows(visitNumber)) {
        if (row.isWeekly())
            addWeekdayBlackout(row.weekday, row.timeText);
        else
            addDateBlackout(DateUtil::startOfDay(row.day), row.timeText);
    }
}

void BlackoutProcessor::addWeekdayBlackout(const QString &dayText, const QString &timeText)
{
    const std::optional<int> day = DateUtil::dayOfWeekToNumber(dayText);
    if (!day)
        return;
    // The parse is made for its warning and to drop bad rows early. The range keeps the text,
    // which getBlackoutsForDate parses again without logging, so drawing the calendar does not
    // repeat the warning.
    if (!timeText.isNull() && readBlackoutTime(timeText).kind == TimeRangeText::Kind::Unreadable)
        return;
    // The start stays unset, as a weekly blackout belongs to no date; code that reads range.start
    // must test isWeeklyBlackout first.
    QtxDateRange range;
    range.isWeeklyBlackout = true;
    range.weeklyBlackoutDay = day;
    range.weeklyTimeString = timeText.isNull() ? QString() : timeText;
    pushToBlackouts(range);
}

void BlackoutProcessor::addDateBlackout(const QDateTime &date, const QString &timeText)
{
    // Tests for null, not for empty: an empty but non-null text goes on to the parser.
    if (timeText.isNull()) {
        QtxDateRange range;
        range.start = DateUtil::startOfDay(date.toLocalTime().date());
        range.isAllDay = true;
        pushToBlackouts(range);
        return;
    }
    pushWeekdayTimeBlackout(date, timeText);
}

void BlackoutProcessor::pushWeekdayTimeBlackout(const QDateTime &date, const QString &timeText)
{
    const QDate day = date.toLocalTime().date();
    const TimeRangeText::Parsed time = readBlackoutTime(timeText);
    QtxDateRange range;
    switch (time.kind) {
    case TimeRangeText::Kind::Unreadable:
        return;
    case TimeRangeText::Kind::NoRange:
        range.start = DateUtil::startOfDay(day);
        range.isAllDay = true;
        break;
    case TimeRangeText::Kind::Range:
        // The parsed times are clock readings without a date; here they are set on the blackout's
        // own day.
        range.start = WallClock::at(day, time.start);
        range.end = WallClock::at(day, time.end);
        break;
    }
    pushToBlackouts(range);
}

void BlackoutProcessor::pushToBlackouts(const QtxDateRange &range)
{
    m_collection.append(range);
}

bool BlackoutProcessor::isSameDay(const QDateTime &a, const QDateTime &b)
{
    return a.toLocalTime().date() == b.toLocalTime().date();
}

bool BlackoutProcessor::isBeforeLowerBound(const QDateTime &bound, const QDateTime &date)
{
    // Compares with the midnight of the bound's day, so that day itself is not before it. For a
    // bound of 5 June 14:00, 4 June 23:00 gives true and 5 June 0:00 gives false.
    return DateUtil::startOfDay(bound.toLocalTime().date()) > date;
}

bool BlackoutProcessor::isAfterUpperBound(const QDateTime &bound, const QDateTime &date)
{
    // Here the bound's own day does count: for 5 June 14:00, the result is true from 5 June 0:00
    // on.
    return DateUtil::startOfDay(bound.toLocalTime().date()) <= date;
}

void BlackoutProcessor::pushToDayBlackouts(const QDateTime &start, const QDateTime &end)
{
    // Drops empty, reversed and invalid ranges for all callers. A lower bound at exactly midnight
    // thus adds nothing on its own day.
    if (start.isValid() && end.isValid() && start < end)
        m_dayList.append(CalendarRange{start, end});
}

void BlackoutProcessor::pushRestDayBlackouts(const QDateTime &from)
{
    const QDateTime local = from.toLocalTime();
    pushToDayBlackouts(local, DateUtil::endOfDay(local.date()));
}

std::optional<CalendarRanges> BlackoutProcessor::getBlackoutsForDate(const QDateTime &date)
{
    // Emptied before the early return, so that no ranges of an earlier day linger in the member.
    m_dayList.clear();
    if (m_collection.isEmpty() || !date.isValid())
        return std::nullopt;
    // m_prepared runs parallel to m_collection by index and saves parsing the texts for each day
    // drawn. The methods that append ranges leave it alone; the difference in size is what brings
    // about the rebuild here.
    if (m_prepared.size() != m_collection.size()) {
        m_prepared.clear();
        for (const QtxDateRange &range : std::as_const(m_collection)) {
            Prepared prepared;
            if (range.isWeeklyBlackout && !range.weeklyTimeString.isEmpty())
                prepared.weeklyTime = TimeRangeText::parseBlackout(range.weeklyTimeString);
            else if (!range.isWeeklyBlackout)
                prepared.day = range.start.toLocalTime().date();
            m_prepared.append(prepared);
        }
    }
    Day day;
    day.date = date.toLocalTime().date();
    day.midnight = DateUtil::startOfDay(day.date);
    day.end = DateUtil::endOfDay(day.date);
    for (qsizetype i = 0; i < m_collection.size(); ++i)
        addRangeForDay(m_collection.at(i), m_prepared.at(i), day);
    // What is returned follows the order of the collection and may overlap; nothing is sorted or
    // joined here.
    if (m_dayList.isEmpty())
        return std::nullopt;
    return m_dayList;
}

// Adds the part of one range that falls on the given day, if there is one. The kinds are tested in
// turn and each flagged branch returns, because the comparison of dates at the end holds for dated
// blackouts alone.
void BlackoutProcessor::addRangeForDay(const QtxDateRange &range, const Prepared &prepared, const Day &day)
{
    const auto wholeDay = [this, &day] { pushToDayBlackouts(day.midnight, day.end); };
    if (range.isWeeklyBlackout) {
        if (!range.weeklyBlackoutDay || *range.weeklyBlackoutDay != DateUtil::weekdayNumber(day.date))
            return;
        if (range.weeklyTimeString.isEmpty() || prepared.weeklyTime.kind == TimeRangeText::Kind::NoRange)
            wholeDay();
        else if (prepared.weeklyTime.kind == TimeRangeText::Kind::Range)
            pushToDayBlackouts(WallClock::at(day.date, prepared.weeklyTime.start),
                WallClock::at(day.date, prepared.weeklyTime.end));
        return;
    }
    // With a lower bound of 5 June 14:00, 4 June is blocked whole, 5 June from midnight to 14:00
    // and 6 June not at all.
    if (range.isLowerBound) {
        if (day.date < prepared.day)
            wholeDay();
        else if (day.date == prepared.day)
            pushToDayBlackouts(day.midnight, range.start);
        return;
    }
    // The mirror image: an upper bound of 20 June 15:00 blocks 20 June from 15:00 on and 21 June
    // whole.
    if (range.isUpperBound) {
        if (day.date == prepared.day)
            pushToDayBlackouts(range.start, day.end);
        else if (day.date > prepared.day)
            wholeDay();
        return;
    }
    if (prepared.day != day.date)
        return;
    if (range.isAllDay)
        wholeDay();
    else
        pushToDayBlackouts(range.start, range.end);
}

} // namespace qtx

#include "moc_BlackoutProcessor.cpp"
