/*
 * Reads and prepares the actual start and end of a visit. They share the scheduled-time columns of
 * nv_visits, and ATTEMPTED_FLG and TENTATIVE_FLG mark the start and the end as actual.
 * manualStatements hands its statements back without running them, so storing them is up to the
 * caller.
 */
#include "submission/ActualTimes.h"

#include "database/Database.h"
#include "submission/ActualTimesError.h"
#include "submission/VisitTimesStatements.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// Must stay above the constants that append it: objects at namespace scope in one file are
// initialised from top to bottom. Its :visit_number is bound along with the other values of the
// audit updates.
const QString AUDITS_OF_VISIT = u"(SELECT va.AUDIT_NO FROM nv_audits va WHERE va.VISIT_NO = :visit_number)"_s;
} // namespace

const QString ActualTimes::UPDATE_VISIT_SET_ACTUAL_START
    = u"UPDATE nv_visits SET SCHDL_START_DATETIME = :start_actual, ATTEMPTED_FLG = 'Y' WHERE VISIT_NO = :visit_number"_s;
const QString ActualTimes::UPDATE_AUDIT_SET_ACTUAL_START
    = u"UPDATE nv_audit_perform SET SCHDL_START_DATETIME = :start_actual, MODIFY_DATE = :now, MODIFY_USER = "
      u":user "
      u"WHERE AUDIT_NO IN "_s
    + AUDITS_OF_VISIT;
const QString ActualTimes::UPDATE_VISIT_SET_ACTUAL_END
    = u"UPDATE nv_visits SET SCHDL_END_DATETIME = :end_actual, TENTATIVE_FLG = 'Y' WHERE VISIT_NO = :visit_number"_s;
const QString ActualTimes::UPDATE_AUDIT_SET_ACTUAL_END
    = u"UPDATE nv_audit_perform SET SCHDL_END_DATETIME = :end_actual, MODIFY_DATE = :now, MODIFY_USER = "
      u":user "
      u"WHERE AUDIT_NO IN "_s
    + AUDITS_OF_VISIT;
// The aliases are the names that recorded() looks up in the row, so both change together.
const QString ActualTimes::GET_ACTUAL_TIMES
    = uR"(SELECT ATTEMPTED_FLG AS USE_ACTUAL_START, SCHDL_START_DATETIME AS ACTUAL_START,
        TENTATIVE_FLG AS USE_ACTUAL_END, SCHDL_END_DATETIME AS ACTUAL_END
    FROM nv_visits WHERE VISIT_NO = :param)"_s;
const QString ActualTimes::GET_AUTOMATIC_TIMES
    = u"SELECT AUDIT_NO FROM nv_audits WHERE VISIT_NO = :param AND AUTOMATIC_TIMES_FLG = 'Y'"_s;

bool ActualTimes::isAutomatic(Database &db, const QString &visitNumber)
{
    // One audit with the flag makes the whole visit automatic.
    return !db.executeQuery(GET_AUTOMATIC_TIMES, {u":param"_s}, {visitNumber}).isEmpty();
}

ActualTimes::Recorded ActualTimes::recorded(Database &db, const QString &visitNumber)
{
    Recorded times;
    const SqlResult rows = db.executeQuery(GET_ACTUAL_TIMES, {u":param"_s}, {visitNumber});
    if (rows.isEmpty())
        return times;
    const SqlRow row = rows.first();
    // A stored 09:00 with ATTEMPTED_FLG 'N' is a scheduled time and gives nullopt, as does a
    // flagged column whose value is no valid time.
    const auto take = [&row](const QString &flag, const QString &column) -> std::optional<QDateTime> {
        const QDateTime time = row.value(column).toDateTime();
        if (row.value(flag).toString() != u"Y"_s || !time.isValid())
            return std::nullopt;
        return time;
    };
    times.start = take(u"USE_ACTUAL_START"_s, u"ACTUAL_START"_s);
    times.end = take(u"USE_ACTUAL_END"_s, u"ACTUAL_END"_s);
    return times;
}

QList<SqlStatement> ActualTimes::manualStatements(const QString &visitNumber,
    const std::optional<QDateTime> &start, const std::optional<QDateTime> &end, const QString &userName,
    const QDateTime &now)
{
    // Checked before anything is built, so a reversed pair leaves the caller with no statements to
    // run.
    if (VisitTimesStatements::isStartAfterEnd(start, end))
        throw ActualTimesError(QString(START_AFTER_END));
    return VisitTimesStatements(visitNumber, userName, now).actualTimes(start, end);
}

std::optional<QDateTime> ActualTimes::onDay(const std::optional<QDateTime> &day, int hours, int minutes)
{
    if (!day || !day->isValid())
        return std::nullopt;
    QDateTime time = *day;
    // Replaces the whole time of day, seconds included: 3 May 17:45:30 with 9 and 5 becomes 3 May
    // 09:05:00. Hours or minutes out of range make an invalid QTime, which QDateTime turns into
    // midnight.
    time.setTime(QTime(hours, minutes));
    return time;
}

} // namespace qtx
