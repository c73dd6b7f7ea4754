/*
 * Holds the SQL that marks a visit as submitted and the helpers that bind it. The three writes
 * share one visit number, one user value and one timestamp, so the audits, the EPSF rows and the
 * history agree on who submitted and when. They are returned as a list, not run, and the caller
 * has to execute them together.
 */
#include "submission/VisitSubmission.h"

#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace qtx {

// The inner join leaves out an audit that has no perform row, so such an audit is not listed.
const QString VisitSubmission::GET_AUDITS = uR"(SELECT nva.AUDIT_TYPE AS AUDIT_TYPE, ap.AUDIT_NO AS AUDIT_NO,
        ap.COMPLETED_FLG AS COMPLETED_FLG
    FROM nv_audit_perform ap JOIN nv_audits nva ON nva.AUDIT_NO = ap.AUDIT_NO
    WHERE nva.VISIT_NO = :visit_no ORDER BY ap.AUDIT_NO)"_s;

const QString VisitSubmission::UPDATE_SET_COMPLETED
    = uR"(UPDATE nv_audit_perform SET COMPLETED_FLG = 'Y', AUDIT_STATUS = 'SUBMITTED',
        MODIFY_DATE = :now, MODIFY_USER = :user
    WHERE AUDIT_NO IN (SELECT va.AUDIT_NO FROM nv_audits va WHERE va.VISIT_NO = :parameter))"_s;

// Only rows in status "C" move on; rows in another status keep both their status and their
// modification stamp.
const QString VisitSubmission::UPDATE_EPSFS = uR"(UPDATE nvi_epsf_dtls SET record_status_flg = 'S',
        MODIFY_DATE = :now, MODIFY_USER = :user
    WHERE VISIT_NO = :parameter AND record_status_flg = 'C')"_s;

// Submission is recorded from "CREATED", whatever the audit's status was:
// the back office reads the history that way.
const QString VisitSubmission::INSERT_HISTORY
    = uR"(INSERT INTO NV_AUDIT_STATUS_HISTORY (AUDIT_NO, FROM_STATUS, TO_STATUS, CHANGE_DATE,
        REASON_FOR_CHANGE, CHANGED_BY, CREATE_DATE, CREATE_USER, MODIFY_DATE, MODIFY_USER)
    SELECT va.AUDIT_NO, 'CREATED', 'SUBMITTED', :now, NULL, :user, :now, :user, :now, :user
    FROM nv_audits va WHERE va.VISIT_NO = :visit_no)"_s;

QList<QVariantMap> VisitSubmission::audits(Database &db, const QString &visitNumber)
{
    QList<QVariantMap> rows;
    for (const SqlRow &row : db.executeQuery(GET_AUDITS, {u":visit_no"_s}, {visitNumber})) {
        // Copies just three columns into plain maps, under the keys that auditLabel() looks up.
        rows << QVariantMap{{u"AUDIT_TYPE"_s, row.value(u"AUDIT_TYPE"_s)},
            {u"AUDIT_NO"_s, row.value(u"AUDIT_NO"_s)}, {u"COMPLETED_FLG"_s, row.value(u"COMPLETED_FLG"_s)}};
    }
    return rows;
}

QList<SqlStatement> VisitSubmission::statements(
    const QString &visitNumber, const QString &userName, const QDateTime &now)
{
    // Upper-casing comes before the cut because it can lengthen a text: "ß" becomes "SS", which
    // could push an already cut name past 30 characters.
    const QString user = userValue(userName);
    return {SqlStatement(UPDATE_SET_COMPLETED,
                QVariantMap{{u":parameter"_s, visitNumber}, {u":now"_s, now}, {u":user"_s, user}}),
        SqlStatement(
            UPDATE_EPSFS, QVariantMap{{u":parameter"_s, visitNumber}, {u":now"_s, now}, {u":user"_s, user}}),
        SqlStatement(INSERT_HISTORY,
            QVariantMap{{u":visit_no"_s, visitNumber}, {u":now"_s, now}, {u":user"_s, user}})};
}

QString VisitSubmission::auditLabel(const QVariantMap &audit)
{
    return audit.value(u"AUDIT_NO"_s).toString() + u" ["_s + audit.value(u"AUDIT_TYPE"_s).toString() + u']';
}

} // namespace qtx
