#pragma once

#include "calendar/QtxDateRange.h"
#include "calendar/TimeRangeText.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QObject>
#include <QString>

#include <cmath>
#include <optional>

namespace qtx {

class Clock;
class Database;
class QtxCalendarObject;
class ResourceManager;

// The rules that decide when a visit may start (its bounds, the agreement's
// advance days, the audits' daily window, blackout dates and weekdays) and,
// for one visit at a time, the blackout collection that a calendar draws as
// blocked time. The rules only read; every check reads afresh, so a changed
// blackout table counts at once.
//
// Times of day (the window, timed blackouts) compare the start's clock
// reading, so a blackout of 02:00-02:30 refuses both 02:15s of the night the
// clocks go back; days (advance days, the day list) step calendar days;
// bounds compare instants.
class BlackoutProcessor : public QObject
{
    Q_OBJECT

public:
    // The visit's blackout rows, those tied to its audits by business unit,
    // programme, audit type, client, company or facility (in the table's row
    // order, so the same row always speaks first), then the generic ones.
    static constexpr QLatin1StringView QUERY_BLACKOUTS{
        "SELECT b.BLACKOUT_DATE AS BLACKOUT_DATE, b.WEEKLY_BLACKOUT_DATE AS WEEKLY_BLACKOUT_DATE, "
        "b.OBD_ATTRIBUTE2 AS BLACKOUT_TIME "
        "FROM nv_audits a JOIN nv_audit_type_master t ON t.AUDIT_TYPE = a.AUDIT_TYPE "
        "JOIN programs p ON p.CODE = t.PROG_CODE "
        "JOIN nv_blackout_dates b ON (b.BU_CODE = p.BU_CODE OR b.PROG_CODE = t.PROG_CODE "
        "OR b.AT_CODE = a.AUDIT_TYPE OR b.CL_CODE = a.COCL_CODE OR b.CO_CODE = a.CO_CODE "
        "OR b.FAC_CODE = a.FACILITY_CODE) AND (b.OBD_ATTRIBUTE1 IS NULL OR b.OBD_ATTRIBUTE1 = a.AUDIT_CATG) "
        "WHERE a.VISIT_NO = :visit_no ORDER BY b.rowid, a.AUDIT_NO"};
    static constexpr QLatin1StringView QUERY_GENERIC_BLACKOUTS{
        "SELECT BLACKOUT_DATE, WEEKLY_BLACKOUT_DATE, OBD_ATTRIBUTE2 AS BLACKOUT_TIME FROM nv_blackout_dates "
        "WHERE BU_CODE IS NULL AND PROG_CODE IS NULL AND AT_CODE IS NULL AND CL_CODE IS NULL "
        "AND CO_CODE IS NULL AND FAC_CODE IS NULL ORDER BY BLACKOUT_DATE, rowid"};
    static constexpr QLatin1StringView SCHEDULE_BOUNDS{
        "SELECT DONT_SCHDL_BEFORE_DATE, DEADLINE_DATE FROM nv_audits WHERE VISIT_NO = :visit_no"};
    // One row per audit whose client has a customer row, by audit number.
    static constexpr QLatin1StringView QUERY_SCHEDULE_WINDOW{
        "SELECT c.NAME AS VAR_NAME, v.ACTUAL_START_DATETIME AS actualStart, "
        "v.ACTUAL_END_DATETIME AS actualEnd, v.SCHDL_START_DATETIME AS currentStart, "
        "v.SCHDL_END_DATETIME AS currentEnd, a.DURATION_NBR AS NUM_DURATION, a.AUDIT_TYPE AS VAR_AUDIT_TYPE, "
        "IFNULL(a.NV_ATTRIBUTE2, '00:00-23:00') AS time_range, a.DONT_SCHDL_BEFORE_DATE AS DAT_RANGE_LOW, "
        "a.DEADLINE_DATE AS DAT_RANGE_HIGH "
        "FROM nv_audits a JOIN customers c ON c.CODE = a.COCL_CODE JOIN nv_visits v ON v.VISIT_NO = "
        "a.VISIT_NO "
        "WHERE a.VISIT_NO = :visit_no ORDER BY a.AUDIT_NO"};

    static constexpr QLatin1StringView FORMAT_DATE_KEY{"FormatDateString"};
    static constexpr QLatin1StringView FORMAT_TIME_KEY{"FormatTimeString"};
    static constexpr QLatin1StringView BEFORE_MIN_KEY{"CalendarPageErrorBeforeMinDate"};
    static constexpr QLatin1StringView AFTER_MAX_KEY{"CalendarPageErrorAfterMaxDate"};
    static constexpr QLatin1StringView ADVANCE_KEY{"CalendarPageErrorBeforeAdvanceDate"};
    static constexpr QLatin1StringView WINDOW_LOW_KEY{"CalendarScheduleAttemptTimeWindowLow"};
    static constexpr QLatin1StringView WINDOW_HIGH_KEY{"CalendarScheduleAttemptTimeWindowHigh"};
    static constexpr QLatin1StringView WEEKLY_KEY{"CalendarPageErrorWeeklyBlackout"};
    static constexpr QLatin1StringView WEEKLY_DAY_KEY{"CalendarPageErrorWeeklyBlackoutDateOnly"};
    static constexpr QLatin1StringView BLACKOUT_TIME_KEY{"CalendarPageErrorBlackoutTime"};
    static constexpr QLatin1StringView BLACKOUT_DAY_KEY{"CalendarPageErrorBlackoutDay"};

    // One row of the blackout list. A null time text is a whole-day blackout.
    struct BlackoutRow {
        QDate day; // the blackout's local day; null for a weekday row
        QString weekday;
        QString timeText;
        [[nodiscard]] bool isWeekly() const { return !weekday.isEmpty(); }
        [[nodiscard]] bool isTimed() const { return !timeText.isNull(); }
    };

    // The window of the day within which a start must lie.
    struct DailyWindow {
        QTime start;
        QTime end;
    };

    // The patterns of the date texts are read once, here.
    BlackoutProcessor(Database &db, const Clock &clock, ResourceManager &texts, QObject *parent = nullptr);
    ~BlackoutProcessor() override;

    // Returns when the start is allowed; throws SchedulingError with the
    // message of the first rule it breaks. The end is not tested.
    void validateScheduleAttempt(
        const QtxCalendarObject &calendarItem, const QDateTime &startDate, const QDateTime &endDate = {});
    void validateVisitSchedule(const QString &visitNumber, const QDateTime &startDate,
        const QDateTime &endDate = {}, const QDateTime &minScheduled = {}, const QDateTime &maxScheduled = {},
        double advanceSchedule = std::nan(""));

    // Replaces the collection with the visit's; nothing when it is empty.
    std::optional<QtxDateRanges> buildCalendarBlackoutCollection(const QString &visitNumber);
    // The blocked ranges of the day; nothing when none.
    std::optional<CalendarRanges> getBlackoutsForDate(const QDateTime &date);
    void clearBlackouts();
    // Hands each of the visit's blackout rows to addWeekdayBlackout or addDateBlackout.
    void buildBlackoutsForVisit(const QString &visitNumber);

    [[nodiscard]] const QtxDateRanges &collection() const { return m_collection; }
    [[nodiscard]] QString visitNumber() const { return m_visitNumber; }

    [[nodiscard]] static bool isSameDay(const QDateTime &a, const QDateTime &b);
    [[nodiscard]] static bool isBeforeLowerBound(const QDateTime &bound, const QDateTime &date);
    [[nodiscard]] static bool isAfterUpperBound(const QDateTime &bound, const QDateTime &date);

    // The blackout list of algorithm order: specific rows, then generic ones.
    [[nodiscard]] QList<BlackoutRow> blackoutRows(const QString &visitNumber) const;
    // The window combined over the rows' time texts, in order: the first sets
    // it, later ones narrow it by the hour alone, a text without "-" (or an
    // empty one) resets it to 00:00-23:00. Nothing when no row was readable.
    [[nodiscard]] static std::optional<DailyWindow> combineWindow(const QStringList &timeTexts);

protected:
    virtual void setScheduleBounds(const QDateTime &lowDate, const QDateTime &highDate);
    virtual void addDateBlackout(const QDateTime &date, const QString &timeText);
    virtual void addWeekdayBlackout(const QString &dayText, const QString &timeText = {});

    void buildScheduleBounds();
    void validateScheduleAttemptTimeWindow(const QString &visitNumber, const QDateTime &start);
    void pushToBlackouts(const QtxDateRange &range);
    void pushWeekdayTimeBlackout(const QDateTime &date, const QString &timeText);
    void pushToDayBlackouts(const QDateTime &start, const QDateTime &end);
    void pushRestDayBlackouts(const QDateTime &from);

    // A blackout's time text, with unreadable texts and moved ends logged.
    [[nodiscard]] static TimeRangeText::Parsed readBlackoutTime(const QString &timeText);
    [[nodiscard]] QString fullDate(const QDateTime &date) const;
    [[nodiscard]] QString dayDate(const QDateTime &date) const;
    [[nodiscard]] QString message(
        QLatin1StringView key, QLatin1StringView placeholder, const QString &value) const;

    [[nodiscard]] Database &db() const { return m_db; }
    [[nodiscard]] const Clock &clock() const { return m_clock; }
    [[nodiscard]] ResourceManager &texts() const { return m_texts; }

private:
    // What the day list needs of a collection entry, worked out once per
    // build: the calendar asks for every day cell it draws.
    struct Prepared {
        QDate day;
        TimeRangeText::Parsed weeklyTime;
    };
    struct Day {
        QDate date;
        QDateTime midnight;
        QDateTime end;
    };
    void addRangeForDay(const QtxDateRange &range, const Prepared &prepared, const Day &day);
    void testBlackouts(const QString &visitNumber, const QDateTime &start) const;

    Database &m_db;
    const Clock &m_clock;
    ResourceManager &m_texts;
    QString m_fullPattern;
    QString m_dayPattern;
    QString m_visitNumber;
    QtxDateRanges m_collection;
    QList<Prepared> m_prepared;
    CalendarRanges m_dayList;
};

} // namespace qtx
