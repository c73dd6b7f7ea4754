#pragma once

#include "calendar/QtxCalendarObject.h"
#include "calendar/QtxDateRange.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>

namespace qtx {

class Database;
class ResourceManager;
class SqlResult;

// What a calendar shows, read from the database: the scheduled visits and the
// auditor's activities of a range and the visits without a schedule, each
// turned into calendar items with their titles, labels, bounds and read-only
// state. The calendar component and the reschedule calendars load through it.
class CalendarItemSource
{
public:
    // Visits with both times whose start lies in the range, ends included. A
    // visit that starts before the range is not loaded even when it reaches into it.
    static constexpr QLatin1StringView GET_VISITS{
        "SELECT VISIT_NO, SCHDL_START_DATETIME, SCHDL_END_DATETIME FROM nv_visits "
        "WHERE SCHDL_START_DATETIME IS NOT NULL AND SCHDL_END_DATETIME IS NOT NULL "
        "AND SCHDL_START_DATETIME BETWEEN :start AND :end ORDER BY SCHDL_START_DATETIME, VISIT_NO"};
    // One row per audit with a perform row, a facility and its customer, by audit number.
    static const QString GET_AUDITS_FROM_VISIT;
    // The same for every visit of a JSON array of visit numbers, by visit and audit
    // number: a range's items take one read, not one per visit.
    static const QString GET_AUDITS_FROM_VISITS;
    static constexpr QLatin1StringView GET_ACTIVITIES{
        "SELECT SEQ, START_DATE_TIME, END_DATE_TIME, NAME, DESCR FROM nv_emp_calendar "
        "WHERE START_DATE_TIME BETWEEN :start AND :end ORDER BY START_DATE_TIME, SEQ"};
    // The tables keep their names, so the filter's criteria can name their columns.
    static constexpr QLatin1StringView GET_UNSCHEDULED{
        "SELECT nv_visits.VISIT_NO, nv_visits.SCHDL_START_DATETIME, nv_visits.SCHDL_END_DATETIME "
        "FROM nv_visits, nv_facility "};
    static constexpr QLatin1StringView GET_UNSCHEDULED_WHERE{
        "WHERE nv_facility.CUS_CODE IN (SELECT DISTINCT FACILITY_CODE FROM nv_audits "
        "WHERE nv_audits.VISIT_NO = nv_visits.VISIT_NO) AND nv_visits.SCHDL_START_DATETIME IS NULL "
        "AND nv_visits.SCHDL_END_DATETIME IS NULL "};

    static constexpr QLatin1StringView CUSTOMER_NAME_KEY{"CalendarPageCalendarItemsCustomerName"};
    static constexpr QLatin1StringView VISIT_NUMBER_KEY{"CalendarPageCalendarItemsVisitNumber"};

    // The mobile calendar's display modes.
    enum class DisplayMode { Month, Week, Day };

    CalendarItemSource(Database &db, ResourceManager &texts);

    // One item per row's visit (columns VISIT_NO, SCHDL_START_DATETIME,
    // SCHDL_END_DATETIME) that has at least one audit to show, appended in row order.
    void processVisits(const SqlResult &rows, CalendarItems &target) const;
    // One activity item per row of GET_ACTIVITIES.
    static void processActivities(const SqlResult &rows, CalendarItems &target);

    // What the calls above make of a range's queries.
    void loadVisits(const CalendarRange &range, CalendarItems &target) const;
    void loadActivities(const CalendarRange &range, CalendarItems &target) const;
    // The unscheduled visits, narrowed by a condition that follows
    // GET_UNSCHEDULED_WHERE; false when there are none.
    bool loadUnscheduled(CalendarItems &target, const QString &where = {}, const QStringList &names = {},
        const QVariantList &values = {}) const;

    // Weeks begin on Monday; the range runs from 00:00:00 of its first day to
    // 23:59:59 of its last.
    [[nodiscard]] static CalendarRange getMobileVisibleRange(DisplayMode mode, QDate date);

private:
    Database &m_db;
    ResourceManager &m_texts;
};

} // namespace qtx
