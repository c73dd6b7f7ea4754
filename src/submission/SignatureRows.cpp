/*
 * Builds the SQL that swaps or removes the signature image attached to the audits of one visit,
 * and reads the stored image back. The replacing path queries the visit's audits first and returns
 * its statements without running them; the clearing path needs no query, because its SQL finds the
 * audits through a subquery. Both lists have to run in the order given, since each delete is
 * preceded by the statement that records the rows about to vanish.
 */
#include "submission/SignatureRows.h"

#include "database/AuditKeys.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/UserDeleteRecord.h"
#include "platform/core/Clock.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// Has to stay above DELETE_EXISTING_SIGS: constants of one source file are initialised from top to
// bottom, and that one is concatenated from this text.
const QString visitSignatures = u"ATTACHMENT_TYPE = 'SIGNATURE' AND OBJECT_TYPE = 'AUDIT' AND OBJECT_REF IN "
                                "(SELECT va.AUDIT_NO FROM nv_audits va WHERE va.VISIT_NO = :visitNumber)"_s;
} // namespace

const QString SignatureRows::GET_SIGNATURE = uR"(SELECT att.ATTACHMENT AS ATTACHMENT FROM nv_attachments att
    JOIN nv_audits nva ON nva.AUDIT_NO = att.OBJECT_REF
    WHERE att.OBJECT_TYPE = 'AUDIT' AND att.ATTACHMENT_TYPE = 'SIGNATURE' AND nva.VISIT_NO = :visitNumber)"_s;

const QString SignatureRows::DELETE_EXISTING_SIGS = u"DELETE FROM nv_attachments WHERE "_s + visitSignatures;

// Repeats the condition of visitSignatures with the "row." prefix. Change both together, or the
// rows recorded as deleted will differ from the rows deleted.
const QString SignatureRows::RECORD_DELETE_EXISTING_SIGS
    = UserDeleteRecord::recordSql(u"nv_attachments"_s, {u"ID"_s},
        u"row.ATTACHMENT_TYPE = 'SIGNATURE' AND row.OBJECT_TYPE = 'AUDIT' AND row.OBJECT_REF IN "
        "(SELECT va.AUDIT_NO FROM nv_audits va WHERE va.VISIT_NO = :visitNumber)"_s);

QList<SqlStatement> SignatureRows::replace(Database &db, const QString &visitNumber, const QByteArray &image,
    const QString &extension, const QString &userName, const Clock &clock)
{
    QList<SqlStatement> statements;
    const auto audits = db.executeQuery(AuditMasterSql::GET_AUDITS_FOR_SIG, {u":parameter"_s}, {visitNumber});
    const QString user = userColumn(userName);
    // Differs for each audit, so the keys made in one call get different input even when the clock
    // returns the same time twice.
    int position = 0;
    for (const SqlRow &audit : audits) {
        const QString auditNo = audit.value(u"AUDIT_NO"_s).toString();
        const QDateTime now = clock.now();
        // Recorded before the delete below, while the old rows can still be found.
        statements << SqlStatement(AuditMasterSql::RECORD_DELETE_EXISTING_ATTACHMENTS,
            QVariantMap{{u":auditNo"_s, auditNo}, {QString(UserDeleteRecord::USER), user},
                {QString(UserDeleteRecord::DATE), now}});
        statements << SqlStatement(AuditMasterSql::DELETE_EXISTING_ATTACHMENTS, {u":auditNo"_s}, {auditNo});
        // The extension brings its own dot: audit 42 with ".jpg" gives "AU-SIG-42.jpg".
        statements << SqlStatement(AuditMasterSql::INSERT_ATTACHMENT,
            QVariantMap{{u":seq"_s, AuditKeys::signatureKey(userName, clock, position)},
                {u":fac_code"_s, audit.value(u"FACILITY_CODE"_s)}, {u":audit_no"_s, auditNo},
                {u":attach_type"_s, QString(TYPE)}, {u":file_name"_s, u"AU-SIG-"_s + auditNo + extension},
                {u":description"_s, u"Signature for audit report: "_s + auditNo}, {u":payload"_s, image},
                {u":size_in_kb"_s, u"1"_s}, {u":mode"_s, u"AUDIT"_s}, {u":question_seq"_s, auditNo},
                {u":today"_s, now}, {u":user"_s, user}});
        ++position;
    }
    return statements;
}

QList<SqlStatement> SignatureRows::clear(
    const QString &visitNumber, const QString &userName, const QDateTime &now)
{
    return {SqlStatement(RECORD_DELETE_EXISTING_SIGS,
                QVariantMap{{u":visitNumber"_s, visitNumber},
                    {QString(UserDeleteRecord::USER), userColumn(userName)},
                    {QString(UserDeleteRecord::DATE), now}}),
        SqlStatement(DELETE_EXISTING_SIGS, {u":visitNumber"_s}, {visitNumber})};
}

QByteArray SignatureRows::stored(Database &db, const QString &visitNumber)
{
    const auto rows = db.executeQuery(GET_SIGNATURE, {u":visitNumber"_s}, {visitNumber});
    // A null ATTACHMENT column also ends up as an empty array, so callers cannot tell it from a
    // visit without a signature.
    return rows.isEmpty() ? QByteArray() : rows.first().value(u"ATTACHMENT"_s).toByteArray();
}

} // namespace qtx
