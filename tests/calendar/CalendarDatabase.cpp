#include "calendar/CalendarDatabase.h"

#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseTransactionManager.h"
#include "platform/core/WallClock.h"
#include "support/EventSpy.h"

using namespace Qt::StringLiterals;

namespace qtx::test {

QDateTime CalendarDatabase::storedDate(QDate day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC);
}

QDateTime CalendarDatabase::local(QDate day, QTime time)
{
    return WallClock::at(day, time);
}

CalendarDatabase::CalendarDatabase()
    : m_builder(m_storage.filePath(QString::fromLatin1(Database::LIVE_FILE)))
    , m_clock(QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC))
{
    m_builder.insert(
        u"programs"_s, {{u"CODE"_s, u"PRG1"_s}, {u"NAME"_s, u"Retail"_s}, {u"BU_CODE"_s, u"BU1"_s}});
    m_builder.insert(u"nv_audit_type_master"_s,
        {{u"AUDIT_TYPE"_s, u"FOOD"_s}, {u"DESCR"_s, u"Food safety"_s}, {u"PROG_CODE"_s, u"PRG1"_s}});
    m_builder.insert(u"states"_s,
        {{u"CODE"_s, u"OR"_s}, {u"ABBREV"_s, u"OR"_s}, {u"NAME"_s, u"Oregon"_s}, {u"COU_CODE"_s, u"US"_s}});
    m_builder.addCustomer(1, QString(FACILITY), u"Corner Grocery"_s, {{u"PRIM_PROG_CODE"_s, u"PRG1"_s}});
    m_builder.addCustomer(2, QString(CLIENT), u"Grocery Holdings"_s);
    m_builder.addFacility(QString(FACILITY), 1,
        {{u"ADDRESS_LINE1"_s, u"1 Main Street"_s}, {u"CITY"_s, u"Portland"_s}, {u"POSTAL_CODE"_s, u"97201"_s},
            {u"STATE_CODE"_s, u"OR"_s}});
    m_builder.insert(u"employees"_s,
        {{u"EMP_NO"_s, QString(EMPLOYEE)}, {u"USERNAME"_s, QString(USER)}, {u"NAME"_s, u"Jane Doe"_s}});
    addVisit(QString(VISIT));
    addAudit(QString(AUDIT), QString(VISIT));
}

CalendarDatabase::~CalendarDatabase()
{
    if (m_db)
        m_db->waitForWrites();
}

CalendarDatabase &CalendarDatabase::addVisit(const QString &visitNo, const QVariantMap &extra)
{
    m_builder.addVisit(visitNo,
        FixtureBuilder::merged({{u"SCHDL_START_DATETIME"_s, local(QDate(2026, 3, 10), QTime(9, 0))},
                                   {u"SCHDL_END_DATETIME"_s, local(QDate(2026, 3, 10), QTime(11, 0))}},
            extra));
    return *this;
}

CalendarDatabase &CalendarDatabase::addAudit(
    const QString &auditNo, const QString &visitNo, const QVariantMap &extra)
{
    m_builder.addAudit(auditNo, visitNo, QString(FACILITY), u"FOOD"_s,
        FixtureBuilder::merged({{u"COCL_CODE"_s, QString(CLIENT)}, {u"CO_CODE"_s, u"C-9"_s},
                                   {u"AUDIT_CATG"_s, u"ROUTINE"_s}, {u"DURATION_NBR"_s, 2}},
            extra));
    m_builder.addPerform(auditNo, visitNo, QVariant(), {{u"AUDIT_STATUS"_s, u"CREATED"_s}});
    return *this;
}

CalendarDatabase &CalendarDatabase::setAudit(const QString &auditNo, const QVariantMap &columns)
{
    QStringList sets;
    QVariantMap parameters{{u"audit"_s, auditNo}};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        sets.append(u"%1 = :%1"_s.arg(it.key()));
        parameters.insert(it.key(), it.value());
    }
    m_builder.execute(
        u"UPDATE nv_audits SET %1 WHERE AUDIT_NO = :audit"_s.arg(sets.join(u", "_s)), parameters);
    return *this;
}

CalendarDatabase &CalendarDatabase::addBlackout(const QVariantMap &columns)
{
    m_builder.insert(u"nv_blackout_dates"_s, FixtureBuilder::merged({{u"SEQ"_s, ++m_blackouts}}, columns));
    return *this;
}

bool CalendarDatabase::open()
{
    if (!m_builder.finish()) {
        m_error = m_builder.errorText();
        return false;
    }
    m_db = std::make_unique<Database>(m_storage.path());
    if (!initDatabase(*m_db)) {
        m_error = u"the database did not open"_s;
        m_db.reset();
        return false;
    }
    return true;
}

bool CalendarDatabase::run(const Transaction &transaction)
{
    DatabaseTransactionManager queue(m_db.get());
    EventSpy<DatabaseTransactionManagerEvent> done(
        &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    queue.addTransaction(transaction);
    if (!done.wait(10000)) {
        m_error = u"the write queue never finished"_s;
        return false;
    }
    m_error = done.first().errorMessage();
    return !done.first().errorEncountered();
}

QList<QVariantMap> CalendarDatabase::rows(const QString &sql, const QVariantMap &parameters) const
{
    QStringList names;
    QVariantList values;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        names.append(it.key());
        values.append(it.value());
    }
    return m_db->executeQuery(sql, names, values).toMaps();
}

QVariant CalendarDatabase::value(const QString &sql, const QVariantMap &parameters) const
{
    const QList<QVariantMap> found = rows(sql, parameters);
    return found.isEmpty() ? QVariant() : found.first().constBegin().value();
}

} // namespace qtx::test
