/*
 * Turns rows of visits, audits and activities into calendar items. loadVisits and loadUnscheduled
 * run a visit query and hand its rows to processVisits, which reads the audits of all those visits
 * with one more query and folds them into one item a visit. loadActivities takes a shorter path,
 * since an activity row already holds what its item needs. Items are appended to the caller's
 * list, so what it held before stays. getMobileVisibleRange touches no table and works out the
 * range that a display mode covers.
 */
#include "calendar/CalendarItemSource.h"

#include "calendar/DateUtil.h"
#include "database/Database.h"
#include "platform/core/WallClock.h"
#include "platform/i18n/ResourceManager.h"
#include "state/ProfileLabelProcessor.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const QString yes = u"Y"_s;

// Inner joins drop an audit that lacks its perform row, visit, facility or customer; the left
// joins keep one without a state or an agreement. The text ends in a space so that a WHERE can
// follow directly. It must stay above the two queries built from it, because statics of one file
// are initialised in the order they are defined.
const QString auditColumns
    = u"SELECT a.AUDIT_TYPE, a.SCHEDULE_LOCK_FLG, a.AUTOMATIC_TIMES_FLG, a.DONT_SCHDL_BEFORE_DATE, "
      "a.DEADLINE_DATE, a.VISIT_NO, p.AUDIT_STATUS, v.ATTEMPTED_FLG AS AUTO_START_FLG, c.NAME, f.CUS_CODE, "
      "f.ADDRESS_LINE1, f.CITY, f.POSTAL_CODE, s.ABBREV, g.MANDATORY_ADVANCE_SCHEDULE "
      "FROM nv_audits a JOIN nv_audit_perform p ON p.AUDIT_NO = a.AUDIT_NO "
      "JOIN nv_visits v ON v.VISIT_NO = a.VISIT_NO JOIN nv_facility f ON f.CUS_CODE = a.FACILITY_CODE "
      "JOIN customers c ON c.SEQ = f.CUS_SEQ LEFT JOIN states s ON s.CODE = f.STATE_CODE "
      "LEFT JOIN nv_fac_agreements fa ON fa.SEQ = a.FAGR_SEQ LEFT JOIN nv_agreements g ON g.SEQ = fa.AGR_SEQ "_s;

// An invalid candidate is passed over, so an audit without a date doesn't wipe out the date
// another audit gave.
void earliest(QDateTime &kept, const QDateTime &candidate)
{
    if (candidate.isValid() && (!kept.isValid() || candidate < kept))
        kept = candidate;
}
} // namespace

const QString CalendarItemSource::GET_AUDITS_FROM_VISIT
    = auditColumns + u"WHERE a.VISIT_NO = :parameter ORDER BY a.AUDIT_NO"_s;
const QString CalendarItemSource::GET_AUDITS_FROM_VISITS = auditColumns
    + u"WHERE a.VISIT_NO IN (SELECT value FROM json_each(:visits)) ORDER BY a.VISIT_NO, a.AUDIT_NO"_s;

CalendarItemSource::CalendarItemSource(Database &db, ResourceManager &texts)
    : m_db(db)
    , m_texts(texts)
{ }

// Runs in two passes: the visit numbers are collected for a single audit query, then the items are
// built in the order of the visit rows. Without rows it returns before any text or audit is read.
void CalendarItemSource::processVisits(const SqlResult &rows, CalendarItems &target) const
{
    if (rows.isEmpty())
        return;
    // The same for every item; read once per load.
    const QString customerCaption = ProfileLabelProcessor::getString(
        QString(ResourceManager::DEFAULT_BUNDLE), QString(CUSTOMER_NAME_KEY));
    const QString visitCaption = m_texts.getString(QString(VISIT_NUMBER_KEY));
    // The whole list travels as one bound JSON text that json_each unpacks, so the SQL stays the
    // same for one visit or hundreds.
    QJsonArray numbers;
    for (const SqlRow &visit : rows)
        numbers.append(visit.text(u"VISIT_NO"_s));
    const SqlResult allAudits = m_db.executeQuery(GET_AUDITS_FROM_VISITS, {u":visits"_s},
        {QString::fromUtf8(QJsonDocument(numbers).toJson(QJsonDocument::Compact))});
    // Each visit's audit rows, in audit order.
    QHash<QString, QList<SqlRow>> byVisit;
    // Appending keeps the query's order by audit number within each visit, which the first and
    // last audit below depend on.
    for (const SqlRow &row : allAudits)
        byVisit[row.text(u"VISIT_NO"_s)].append(row);
    for (const SqlRow &visit : rows) {
        const QString visitNumber = visit.text(u"VISIT_NO"_s);
        const QList<SqlRow> audits = byVisit.value(visitNumber);
        // A visit whose audits all fell out of the joins gets no item. This also guarantees that
        // first() and last() below have a row to return.
        if (audits.isEmpty())
            continue;
        auto item = std::make_shared<QtxCalendarObject>();
        QStringList types;
        QDateTime earliestStart;
        QDateTime earliestDeadline;
        for (const SqlRow &row : audits) {
            const QString status = row.text(u"AUDIT_STATUS"_s);
            // An empty status counts like CREATED. One audit with another status is enough to make
            // the whole visit read-only and no longer live.
            if (!status.isEmpty() && status != u"CREATED"_s) {
                item->readOnly = true;
                item->auditIsLive = false;
            }
            // The automatic times lock the visit just when both flags are Y; the schedule lock
            // does so alone.
            if (row.text(u"SCHEDULE_LOCK_FLG"_s) == yes
                || (row.text(u"AUTOMATIC_TIMES_FLG"_s) == yes && row.text(u"AUTO_START_FLG"_s) == yes))
                item->readOnly = true;
            // The last audit with a finite value other than zero decides: 5, 0, 3 gives 3, while
            // 5, 0 stays 5. If none has one, the item keeps its default.
            if (!row.isNull(u"MANDATORY_ADVANCE_SCHEDULE"_s)) {
                const double advance = row.real(u"MANDATORY_ADVANCE_SCHEDULE"_s);
                if (std::isfinite(advance) && advance != 0)
                    item->advanceSchedule = advance;
            }
            earliest(earliestStart, DateUtil::toLocal(row.dateTime(u"DONT_SCHDL_BEFORE_DATE"_s)));
            earliest(earliestDeadline, DateUtil::toLocal(row.dateTime(u"DEADLINE_DATE"_s)));
            types.append(row.text(u"AUDIT_TYPE"_s));
        }
        // The name comes from the audit with the lowest number, the address lines of the label
        // from the one with the highest.
        const SqlRow &first = audits.first();
        const SqlRow &last = audits.last();
        item->title = u'[' + types.join(u',') + u']';
        item->facilityName = first.text(u"NAME"_s);
        item->label = QStringList{last.text(u"ADDRESS_LINE1"_s),
            last.text(u"CITY"_s) + u',' + last.text(u"ABBREV"_s) + u' ' + last.text(u"POSTAL_CODE"_s),
            customerCaption + u' ' + last.text(u"NAME"_s) + u" ["_s + last.text(u"CUS_CODE"_s) + u"] "_s,
            visitCaption + u' ' + visitNumber}
                          .join(u'\n');
        item->visitNumber = visitNumber;
        item->startTime = visit.dateTime(u"SCHDL_START_DATETIME"_s).toLocalTime();
        item->endTime = visit.dateTime(u"SCHDL_END_DATETIME"_s).toLocalTime();
        item->minSchedule = earliestStart;
        // The deadline's time of day is dropped: a deadline at 08:00 still lets the visit be
        // planned until 23:59 that day. Without a deadline the item keeps its default upper bound.
        if (earliestDeadline.isValid())
            item->maxSchedule = WallClock::at(earliestDeadline.date(), QTime(23, 59));
        item->status = 0;
        target.append(item);
    }
}

void CalendarItemSource::processActivities(const SqlResult &rows, CalendarItems &target)
{
    for (const SqlRow &row : rows) {
        auto item = std::make_shared<QtxCalendarObject>();
        item->title = row.text(u"NAME"_s);
        item->startTime = row.dateTime(u"START_DATE_TIME"_s).toLocalTime();
        item->endTime = row.dateTime(u"END_DATE_TIME"_s).toLocalTime();
        item->label = row.text(u"DESCR"_s);
        // Turns a null description into an empty text, so an activity's label is never null.
        if (item->label.isNull())
            item->label = u""_s;
        item->isActivity = true;
        item->activitySeq = row.text(u"SEQ"_s);
        target.append(item);
    }
}

void CalendarItemSource::loadVisits(const CalendarRange &range, CalendarItems &target) const
{
    processVisits(
        m_db.executeQuery(QString(GET_VISITS), {u":start"_s, u":end"_s}, {range.start, range.end}), target);
}

void CalendarItemSource::loadActivities(const CalendarRange &range, CalendarItems &target) const
{
    processActivities(
        m_db.executeQuery(QString(GET_ACTIVITIES), {u":start"_s, u":end"_s}, {range.start, range.end}),
        target);
}

bool CalendarItemSource::loadUnscheduled(
    CalendarItems &target, const QString &where, const QStringList &names, const QVariantList &values) const
{
    // A condition passed in replaces the default one instead of adding to it. It must therefore
    // begin with WHERE and itself tie nv_facility to nv_visits, because the select lists both
    // tables without a join.
    const QString condition = where.isEmpty() ? QString(GET_UNSCHEDULED_WHERE) : where;
    const SqlResult rows = m_db.executeQuery(QString(GET_UNSCHEDULED) + condition, names, values);
    if (rows.isEmpty())
        return false;
    // True means that the query found visits, even if processVisits then skips them for want of
    // audits.
    processVisits(rows, target);
    return true;
}

CalendarRange CalendarItemSource::getMobileVisibleRange(DisplayMode mode, QDate date)
{
    // Qt numbers Monday 1 to Sunday 7, so a Wednesday goes back two days, a Sunday six and a
    // Monday none.
    const auto weekStart = [](QDate day) { return day.addDays(1 - day.dayOfWeek()); };
    QDate first = date;
    QDate last = date;
    switch (mode) {
    // The range is widened to whole weeks. A month of 31 days that starts on a Wednesday begins
    // two days early and, ending on a Friday, runs two days over: 35 days, or five rows of the
    // month view.
    case DisplayMode::Month: {
        const QDate firstOfMonth(date.year(), date.month(), 1);
        first = weekStart(firstOfMonth);
        last = weekStart(firstOfMonth.addDays(date.daysInMonth() - 1)).addDays(6);
        break;
    }
    case DisplayMode::Week:
        first = weekStart(date);
        last = first.addDays(6);
        break;
    case DisplayMode::Day:
        break;
    }
    return {DateUtil::startOfDay(first), DateUtil::endOfDay(last)};
}

} // namespace qtx
