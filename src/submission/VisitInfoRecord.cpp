/*
 * Reads the facility details and scheduled times of a visit into one record and turns the tab's
 * edited values into a transaction. The loaded record is needed for saving too: its facility code
 * selects the facility row that receives the hours and directions. The transaction is only built
 * here; running it is up to the caller.
 */
#include "submission/VisitInfoRecord.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "submission/VisitTimesStatements.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// A null or unreadable column converts to an invalid QDateTime; mapping that to nullopt lets
// callers test for presence alone.
std::optional<QDateTime> time(const SqlRow &row, const QString &column)
{
    const QDateTime value = row.value(column).toDateTime();
    return value.isValid() ? std::optional<QDateTime>(value) : std::nullopt;
}
} // namespace

VisitInfoRecord VisitInfoRecord::load(Database &db, const QString &visitNumber)
{
    VisitInfoRecord record;
    const SqlResult rows
        = db.executeQuery(AuditMasterSql::GET_FACILITY_INFO, {u":visit_number"_s}, {visitNumber});
    if (rows.isEmpty())
        return record;
    // One row is enough, as the facility details are taken from the first audit only.
    const SqlRow row = rows.first();
    const auto text = [&row](const QString &column) { return row.value(column).toString(); };
    QTXVisitInfoVO &info = record.info;
    info.facilityCode = text(u"FACILITY_CODE"_s);
    info.hours = text(u"HOURS_AND_CLOSING"_s);
    info.directions = text(u"DIRECTIONS"_s);
    info.auditContact = text(u"FAC_AUDIT_CONTACT_NAME"_s);
    info.storeNo = text(u"STORE_NO"_s);
    info.facilityName = text(u"CUSTOMER_NAME"_s);
    info.facilityAddrees = text(u"ADDRESS_LINE1"_s);
    info.facilityCity = text(u"CITY"_s);
    info.facilityState = text(u"ABBREV"_s);
    info.facilityZip = text(u"POSTAL_CODE"_s);
    record.scheduledStart = time(row, u"SCHDL_START_DATETIME"_s);
    record.scheduledEnd = time(row, u"SCHDL_END_DATETIME"_s);
    // Without a scheduled time the text field keeps its default instead of receiving a formatted
    // invalid date.
    if (record.scheduledStart)
        info.scheduleStart = record.scheduledStart->toString(Qt::ISODate);
    if (record.scheduledEnd)
        info.scheduleEnd = record.scheduledEnd->toString(Qt::ISODate);
    record.customerSequence = row.value(u"CUSTOMER_SEQUENCE"_s);
    return record;
}

QString VisitInfoRecord::addressText(const QTXVisitInfoVO &info)
{
    QString address;
    for (const QString *part : {&info.facilityName, &info.facilityAddrees, &info.facilityCity,
             &info.facilityState, &info.facilityZip}) {
        // Empty parts leave no blank line: a name "Shop" and a city "Rome" alone give "Shop\n
        // Rome\n ", with the separator also after the last part.
        if (!part->isEmpty())
            address += *part + u"\n "_s;
    }
    return address;
}

Transaction VisitInfoRecord::saveTransaction(
    const QString &visitNumber, const Edits &edits, const QString &userName, const QDateTime &now) const
{
    const VisitTimesStatements times(visitNumber, userName, now);
    Transaction transaction;
    transaction.addStatement(times.auditContact(edits.contact));
    for (const SqlStatement &statement : times.actualTimes(edits.start, edits.end))
        transaction.addStatement(statement);
    // Both facility updates share this binding. The user comes from the times object, already cut
    // to the column length, so all statements of the save carry the same user and time.
    const auto facility = [&](const QString &sql, const QString &parameter, const QString &value) {
        transaction.addStatement(SqlStatement(sql)
                                     .bind(parameter, value)
                                     .bind(u":user"_s, times.user())
                                     .bind(u":now"_s, now)
                                     .bind(u":code"_s, info.facilityCode));
    };
    facility(AuditMasterSql::UPDATE_FACILITY_HOURS, u":hours"_s, edits.hours);
    facility(AuditMasterSql::UPDATE_FACILITY_DIRECTIONS, u":directions"_s, edits.directions);
    return transaction;
}

} // namespace qtx
