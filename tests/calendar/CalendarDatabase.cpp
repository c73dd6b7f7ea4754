/*
 * Fills an in-test calendar database with one small, connected set of rows: a programme, an audit
 * type, two customers, a facility, an employee, and a visit with its audit. The constructor writes
 * this base, and the chaining methods add to it or change it, all through the builder that the
 * base class provides. A test makes these calls first, then opens the database and hands it to the
 * class under test. The two static helpers build the two kinds of date the calendar meets: a
 * stored day without a time, and a local clock reading.
 */
#include "calendar/CalendarDatabase.h"

#include "platform/core/WallClock.h"

using namespace Qt::StringLiterals;

namespace qtx::test {

// Midnight UTC is 01:00 of the same day in a Berlin winter but still the evening before in New
// York, so code that converts this value to local time can land on the wrong day.
QDateTime CalendarDatabase::storedDate(QDate day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC);
}

QDateTime CalendarDatabase::local(QDate day, QTime time)
{
    return WallClock::at(day, time);
}

CalendarDatabase::CalendarDatabase()
    : LiveFixture(QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC))
{
    // The codes written here tie the rows together: PRG1 joins programme, audit type and customer,
    // and BU1 is the unit that blackout rows can name as their scope.
    builder().insert(
        u"programs"_s, {{u"CODE"_s, u"PRG1"_s}, {u"NAME"_s, u"Retail"_s}, {u"BU_CODE"_s, u"BU1"_s}});
    builder().insert(u"nv_audit_type_master"_s,
        {{u"AUDIT_TYPE"_s, u"FOOD"_s}, {u"DESCR"_s, u"Food safety"_s}, {u"PROG_CODE"_s, u"PRG1"_s}});
    builder().insert(u"states"_s,
        {{u"CODE"_s, u"OR"_s}, {u"ABBREV"_s, u"OR"_s}, {u"NAME"_s, u"Oregon"_s}, {u"COU_CODE"_s, u"US"_s}});
    builder().addCustomer(1, QString(FACILITY), u"Corner Grocery"_s, {{u"PRIM_PROG_CODE"_s, u"PRG1"_s}});
    builder().addCustomer(2, QString(CLIENT), u"Grocery Holdings"_s);
    builder().addFacility(QString(FACILITY), 1,
        {{u"ADDRESS_LINE1"_s, u"1 Main Street"_s}, {u"CITY"_s, u"Portland"_s}, {u"POSTAL_CODE"_s, u"97201"_s},
            {u"STATE_CODE"_s, u"OR"_s}});
    builder().insert(u"employees"_s,
        {{u"EMP_NO"_s, QString(EMPLOYEE)}, {u"USERNAME"_s, QString(USER)}, {u"NAME"_s, u"Jane Doe"_s}});
    addVisit(QString(VISIT));
    addAudit(QString(AUDIT), QString(VISIT));
}

CalendarDatabase &CalendarDatabase::addVisit(const QString &visitNo, const QVariantMap &extra)
{
    builder().addVisit(visitNo,
        FixtureBuilder::merged({{u"SCHDL_START_DATETIME"_s, local(QDate(2026, 3, 10), QTime(9, 0))},
                                   {u"SCHDL_END_DATETIME"_s, local(QDate(2026, 3, 10), QTime(11, 0))}},
            extra));
    return *this;
}

CalendarDatabase &CalendarDatabase::addAudit(
    const QString &auditNo, const QString &visitNo, const QVariantMap &extra)
{
    builder().addAudit(auditNo, visitNo, QString(FACILITY), u"FOOD"_s,
        FixtureBuilder::merged({{u"COCL_CODE"_s, QString(CLIENT)}, {u"CO_CODE"_s, u"C-9"_s},
                                   {u"AUDIT_CATG"_s, u"ROUTINE"_s}, {u"DURATION_NBR"_s, 2}},
            extra));
    // The perform row is written along with the audit, so an audit added by a test has the same
    // pair of rows as the base one.
    builder().addPerform(auditNo, visitNo, QVariant(), {{u"AUDIT_STATUS"_s, u"CREATED"_s}});
    return *this;
}

CalendarDatabase &CalendarDatabase::setAudit(const QString &auditNo, const QVariantMap &columns)
{
    // The column name doubles as the placeholder: DEADLINE_DATE becomes "DEADLINE_DATE =
    // :DEADLINE_DATE", with its value bound under that name. The map needs at least one column,
    // since an empty one leaves SET with nothing after it, and "audit" is taken by the key.
    QStringList sets;
    QVariantMap parameters{{u"audit"_s, auditNo}};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        sets.append(u"%1 = :%1"_s.arg(it.key()));
        parameters.insert(it.key(), it.value());
    }
    builder().execute(
        u"UPDATE nv_audits SET %1 WHERE AUDIT_NO = :audit"_s.arg(sets.join(u", "_s)), parameters);
    return *this;
}

CalendarDatabase &CalendarDatabase::addBlackout(const QVariantMap &columns)
{
    // Counting up before use gives the first blackout SEQ 1 and the next SEQ 2, so rows stay
    // distinct and follow the order of the calls.
    builder().insert(u"nv_blackout_dates"_s, FixtureBuilder::merged({{u"SEQ"_s, ++m_blackouts}}, columns));
    return *this;
}

} // namespace qtx::test
