/*
 * Checks a calendar activity's input and builds the SQL transactions that add, edit, delete or
 * move its row, handing each back to the caller instead of running it. The database is read here
 * for two lookups: the employee number and whether a new key is taken. In add and update the
 * checks run in a fixed order, and the first that fails returns a message with no transaction. The
 * injected clock supplies the change times.
 */
#include "calendar/ActivityWriter.h"

#include "calendar/DateUtil.h"
#include "calendar/VisitReschedule.h"
#include "database/AuditKeys.h"
#include "database/Database.h"
#include "database/UserDeleteRecord.h"
#include "platform/core/Clock.h"
#include "platform/core/NumberText.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The editor window's own logger: its edits are logged under its name.
const Logger &log()
{
    static const Logger logger(u"org.qtx.calendar.CalendarActivityWindow"_s);
    return logger;
}
} // namespace

ActivityWriter::ActivityWriter(Database &db, const Clock &clock, QString userName, ResourceManager &texts)
    : m_db(db)
    , m_clock(clock)
    , m_userName(std::move(userName))
    , m_texts(texts)
{ }

QString ActivityWriter::text(QLatin1StringView key) const
{
    return m_texts.getString(QString(key));
}

QString ActivityWriter::timeZoneText(const QDateTime &moment)
{
    // offsetFromUtc counts seconds east of UTC, so the sign is turned to count west: New York in
    // summer gives -14400, hence 4. Dividing by a double keeps half hours: India's 19800 becomes
    // -5.5.
    const double hoursWest = -moment.toLocalTime().offsetFromUtc() / 3600.0;
    return u"GMT-"_s + NumberText::toText(hoursWest == 0 ? 0.0 : hoursWest);
}

QString ActivityWriter::employeeNumber() const
{
    // Both sides are upper-cased, here and in the SQL, so the case of the login name does not
    // matter. With no matching row the result is a null string, which add answers with the generic
    // error.
    const SqlResult rows = m_db.executeQuery(QString(GET_EMPLOYEE), {u":user"_s}, {m_userName.toUpper()});
    return rows.isEmpty() ? QString() : rows.first().text(u"EMP_NO"_s);
}

ActivityWriter::Change ActivityWriter::add(
    const QString &name, const QString &description, const QDateTime &start, const QDateTime &end) const
{
    Change change;
    // Trimming serves the test alone; the name is stored with its outer spaces.
    if (name.trimmed().isEmpty()) {
        change.message = text(MISSING_NAME_KEY);
        return change;
    }
    if (m_userName.isEmpty()) {
        change.message = text(USER_MISSING_KEY);
        return change;
    }
    const QString employee = employeeNumber();
    if (employee.isEmpty()) {
        change.message = text(GENERIC_ERROR_KEY);
        return change;
    }
    // Both times are cut to the minute before they are compared, so a start at 10:00:20 with an
    // end at 10:00:10 passes as an activity of no length.
    const QDateTime from = DateUtil::toMinute(start);
    const QDateTime to = DateUtil::toMinute(end);
    if (to < from) {
        change.message = text(END_BEFORE_START_KEY);
        return change;
    }
    // Read once, so CREATE_DATE and MODIFY_DATE of the new row are equal. The zone text also comes
    // from this moment, not from the activity's start.
    const QDateTime now = m_clock.now();
    // The callback tells the key maker whether a candidate SEQ already has a row.
    const QString key = AuditKeys::activityKey(employee, m_clock, [this](const QString &candidate) {
        return !m_db.executeQuery(QString(SEQ_TAKEN), {u":seq"_s}, {candidate}).isEmpty();
    });
    Transaction transaction;
    transaction.addStatement(QString(INSERT_ACTIVITY),
        QVariantMap{{u":seq"_s, key}, {u":emp_no"_s, employee}, {u":start"_s, from}, {u":end"_s, to},
            {u":time_zone"_s, timeZoneText(now)}, {u":name"_s, name}, {u":descr"_s, description},
            {u":now"_s, now}, {u":user"_s, VisitReschedule::modifyUser(m_userName)}});
    transaction.tables = {u"nv_emp_calendar"_s};
    change.transaction = transaction;
    // The item is filled before the insert has run. It takes the same key and minute times as the
    // row, so a later update or remove by activitySeq finds that row.
    change.item = std::make_shared<QtxCalendarObject>();
    change.item->startTime = from;
    change.item->endTime = to;
    change.item->isActivity = true;
    change.item->activitySeq = key;
    change.item->title = name;
    change.item->label = description;
    return change;
}

ActivityWriter::Change ActivityWriter::update(const CalendarItem &item, const QString &name,
    const QString &description, const QDateTime &start, const QDateTime &end) const
{
    Change change;
    if (name.trimmed().isEmpty()) {
        change.message = text(MISSING_TITLE_KEY);
        return change;
    }
    // The null test must come first, as the second half reads through the pointer. An item without
    // a key has no row that the WHERE clause could match.
    if (!item || item->activitySeq.isEmpty()) {
        change.message = text(UNKNOWN_ERROR_KEY);
        return change;
    }
    const QDateTime from = DateUtil::toMinute(start);
    const QDateTime to = DateUtil::toMinute(end);
    if (to < from) {
        change.message = text(END_BEFORE_START_KEY);
        return change;
    }
    Transaction transaction;
    transaction.addStatement(QString(UPDATE_ACTIVITY),
        QVariantMap{{u":start"_s, from}, {u":name"_s, name}, {u":descr"_s, description}, {u":end"_s, to},
            {u":now"_s, m_clock.now()}, {u":user"_s, VisitReschedule::modifyUser(m_userName)},
            {u":seq"_s, item->activitySeq}});
    transaction.tables = {u"nv_emp_calendar"_s};
    // These are the columns in the SET list of UPDATE_ACTIVITY; a column added there belongs here
    // too.
    transaction.columns = {
        u"start_date_time"_s, u"name"_s, u"descr"_s, u"end_date_time"_s, u"modify_date"_s, u"modify_user"_s};
    log().info(u"editActivity: Now editing activity {0}"_s, name);
    // The caller's own object is changed, not a copy, so its other holders see the new values as
    // soon as this returns. All checks lie above, so a refused edit leaves it untouched.
    item->startTime = from;
    item->endTime = to;
    item->title = name;
    item->label = description;
    change.transaction = transaction;
    change.item = item;
    return change;
}

Transaction ActivityWriter::remove(const QString &activitySeq) const
{
    const QVariantMap parameters{{u":seq"_s, activitySeq},
        {QString(UserDeleteRecord::USER), VisitReschedule::modifyUser(m_userName)},
        {QString(UserDeleteRecord::DATE), m_clock.now()}};
    Transaction transaction;
    // The record picks its row by row.SEQ, so it is added ahead of the delete, while that row
    // still exists.
    transaction.addStatement(
        UserDeleteRecord::recordSql(u"nv_emp_calendar"_s, {u"seq"_s}, u"row.SEQ = :seq"_s), parameters);
    transaction.addStatement(QString(DELETE_ACTIVITY), {u":seq"_s}, {activitySeq});
    transaction.tables = {u"user_deletes"_s, u"nv_emp_calendar"_s};
    return transaction;
}

// Takes the times as given, without cutting them to the minute or comparing them, and leaves name
// and description alone. No calendar item is touched here.
Transaction ActivityWriter::updateTimes(
    const QString &activitySeq, const QDateTime &start, const QDateTime &end) const
{
    Transaction transaction;
    transaction.addStatement(QString(UPDATE_ACTIVITIES),
        QVariantMap{{u":start"_s, start}, {u":end"_s, end}, {u":now"_s, m_clock.now()},
            {u":user"_s, VisitReschedule::modifyUser(m_userName)}, {u":seq"_s, activitySeq}});
    transaction.tables = {u"nv_emp_calendar"_s};
    return transaction;
}

} // namespace qtx
