/*
 * Provides the SQL behind the view of one visit: a wide master select, the lists of its audits,
 * and the reports and attachments that belong to it. Small builders produce the statements that
 * differ only in a type or a condition. Documents come from two tables, and the miscellaneous
 * report and attachment lists share the columns SEQ, NAME, DESCRIPTION and TYPE, with TYPE telling
 * which table a SEQ belongs to.
 */
#include "database/AuditMasterSql.h"

using namespace Qt::StringLiterals;

namespace qtx {

// Visit view and documents.

namespace {

// Keeps the three newest reports of the audit's type for its facility. FACILITY_NO is matched to
// the facility's CUS_SEQ, not to its CUS_CODE, so the join through nv_facility is needed to
// translate between them.
QString reportsOfAudit(const QString &reportType)
{
    return uR"(SELECT rep.SEQ AS SEQ FROM nv_reports rep
    JOIN nv_audits nva ON nva.AUDIT_TYPE = rep.AUDIT_TYPE
    JOIN nv_facility fac ON fac.CUS_CODE = nva.FACILITY_CODE AND fac.CUS_SEQ = rep.FACILITY_NO
    WHERE nva.AUDIT_NO = :audit_no AND rep.REPORT_TYPE = '%1'
    ORDER BY rep.CREATE_DATE DESC LIMIT 3)"_s.arg(reportType);
}

// The second argument must bring its own operator, such as "= ..." or "IN (...)", because it is
// placed right after the column.
QString miscAttachments(const QString &objectType, const QString &objectRefCondition)
{
    return uR"(SELECT att.ID AS SEQ, att.ATTACHMENT_NAME AS NAME, att.DESCRIPTION AS DESCRIPTION, 'ATTACHMENT' AS TYPE
    FROM nv_attachments att WHERE att.OBJECT_TYPE = '%1' AND att.OBJECT_REF %2)"_s.arg(
        objectType, objectRefCondition);
}

// LIMIT 1 lets the result stand as a single value. For a visit without audits it is null, and the
// comparisons built on it then match nothing.
QString firstAuditOfVisit(const QString &column)
{
    return u"(SELECT va.%1 FROM nv_audits va WHERE va.VISIT_NO = :visit_no LIMIT 1)"_s.arg(column);
}

// The inner join drops an audit whose facility row is absent. The columns of both tables arrive
// together, so a name present in both would occur twice.
QString auditsWithFacility(const QString &condition)
{
    return uR"(SELECT nva.*, fac.* FROM nv_audits nva JOIN nv_facility fac ON fac.CUS_CODE = nva.FACILITY_CODE
    WHERE %1)"_s.arg(condition);
}

} // namespace

// Gives rows per audit, with visit and facility data repeated. DURATION_NBR is the visit's total
// but DURATION is the audit's own: audits of 2 and 3 both show 5, beside texts beginning "2" and
// "3". IFNULL guards CA_NAME because one null would blank the whole name; with no contact it is
// two spaces, not null. INSERT_ENTRY stores PRIMARY_FLG 'N', so a contact it adds does not appear
// here. AUTO_START_FLG is the visit's ATTEMPTED_FLG, which UPDATE_SET_ACTUAL sets to 'Y' when it
// saves a start time.
const QString AuditMasterSql::MASTER_QUERY = uR"(SELECT cus.NAME AS CUSTOMER_NAME, cus.STORE_NO AS STORE_NO,
        atm.DESCR AS DESCR, nva.AUTOMATIC_TIMES_FLG AS AUTOMATIC_TIMES_FLG, nvv.ATTEMPTED_FLG AS AUTO_START_FLG,
        nvv.KQ_JOB_NO AS KQ_JOB_NO, fac.PRIM_PH AS PRIM_PH, fac.ALT_PH AS ALT_PH,
        fac.ADDRESS_LINE1 AS ADDRESS_LINE1, fac.ADDRESS_LINE2 AS ADDRESS_LINE2, fac.ADDRESS_LINE3 AS ADDRESS_LINE3,
        fac.CITY AS CITY, fac.COU_CODE AS COU_CODE, fac.POSTAL_CODE AS POSTAL_CODE,
        fac.HOURS_AND_CLOSING AS HOURS_AND_CLOSING, fac.DIRECTIONS AS DIRECTIONS,
        IFNULL(st.ABBREV, '') AS ABBREV,
        nvv.SCHDL_START_DATETIME AS SCHDL_START_DATETIME, nvv.SCHDL_END_DATETIME AS SCHDL_END_DATETIME,
        emp.NAME AS FPM_NAME, emp.PHONE_NO AS FPM_PHONE_NO, emp.EMAIL AS FPM_EMAIL, prg.BU_CODE AS BU_CODE,
        csx.INTEGRATED_FLG AS INTEGRATED_FLG,
        IFNULL(ca.SALUTATION_TYPE, '') || ' ' || IFNULL(ca.FIRST_NAME, '') || ' ' || IFNULL(ca.LAST_NAME, '')
            AS CA_NAME,
        ca.PRIM_PH AS CA_PHONE, ca.EMAIL_ADDRESS AS CA_EMAIL,
        (SELECT SUM(va.DURATION_NBR) FROM nv_audits va WHERE va.VISIT_NO = :visit_no) AS DURATION_NBR,
        nva.DURATION_UNIT AS DURATION_UNIT, nva.DURATION_NBR || ' ' || nva.DURATION_UNIT AS DURATION,
        nva.AUDIT_NO AS AUDIT_NO, nva.AUDIT_TYPE AS AUDIT_TYPE, nva.CO_CODE AS CUSTOMER_NO,
        nva.AUDIT_CATG AS AUDIT_CATEGORY, nva.RUSH_FLG AS FLG_RUSH, nva.ANNOUNCED_FLG AS FLG_ANNOUNCED,
        nva.SCHEDULE_LOCK_FLG AS FLG_LOCKED, nva.NV_FLG1 AS FLG_ONSITE, nva.PROJECT_NO AS PROJECT_NO,
        nva.JOB_NO AS JOB_NO, nva.ACTIVITY_NO AS ACTIVITY_NO, ap.AUDIT_STATUS AS AUDIT_STATUS,
        nva.KQ_JOB_NO AS TA_JOB_NO
    FROM nv_audits nva
    LEFT JOIN nv_audit_perform ap ON ap.AUDIT_NO = nva.AUDIT_NO
    JOIN customers cus ON cus.CODE = nva.FACILITY_CODE
    JOIN nv_facility fac ON fac.CUS_CODE = nva.FACILITY_CODE
    LEFT JOIN states st ON st.CODE = fac.STATE_CODE
    JOIN programs prg ON prg.CODE = cus.PRIM_PROG_CODE
    JOIN cus_prog_xref cpx ON cpx.CUS_SEQ = cus.SEQ AND cpx.PROG_CODE = cus.PRIM_PROG_CODE
    LEFT JOIN nv_contact_address ca ON ca.CUSPX_SEQ = cpx.SEQ AND ca.PRIMARY_FLG = 'Y'
    LEFT JOIN employees emp ON emp.EMP_NO = cpx.PROG_REP_EMP_NO
    JOIN nv_visits nvv ON nvv.VISIT_NO = nva.VISIT_NO
    JOIN nv_audit_type_master atm ON atm.AUDIT_TYPE = nva.AUDIT_TYPE
    LEFT JOIN cus_std_xref csx ON csx.STD_CODE = atm.STD_CODE AND csx.CUS_SEQ = cus.SEQ
    WHERE nva.VISIT_NO = :visit_no
    ORDER BY nva.AUDIT_NO)"_s;

const QString AuditMasterSql::AUDITS_QUERY
    = uR"(SELECT nva.*, nva.DURATION_NBR || ' ' || nva.DURATION_UNIT AS DURATION,
        atm.DESCR AS DESCR
    FROM nv_audits nva JOIN nv_audit_type_master atm ON atm.AUDIT_TYPE = nva.AUDIT_TYPE
    WHERE nva.VISIT_NO = :visit_no)"_s;

// Audit days are held per job and standard, so the visit's job leads to the standards and these to
// the audits whose AUDIT_TYPE equals the STD_CODE. A visit without a KQ_JOB_NO gives no rows.
const QString AuditMasterSql::AUDIT_DAYS_QUERY
    = uR"(SELECT nva.AUDIT_TYPE AS AUDIT_TYPE, kjs.AUDIT_DAYS AS AUDIT_DAYS
    FROM nv_visits nvv
    JOIN kq_app_job_standard kjs ON kjs.JOB_NO = nvv.KQ_JOB_NO
    JOIN cus_std_xref csx ON csx.SEQ = kjs.CUSSX_SEQ
    JOIN nv_audits nva ON nva.VISIT_NO = nvv.VISIT_NO AND nva.AUDIT_TYPE = csx.STD_CODE
    WHERE nvv.VISIT_NO = :visit_no)"_s;

const QString AuditMasterSql::GET_AUDITS_VV = auditsWithFacility(u"nva.VISIT_NO = :visit_no"_s);
const QString AuditMasterSql::GET_AUDITS_FOR_DOCS = auditsWithFacility(u"nva.AUDIT_NO = :audit_no"_s);
const QString AuditMasterSql::RELATED_DOCS_AR_QUERY = reportsOfAudit(u"AR"_s);
const QString AuditMasterSql::RELATED_DOCS_CAR_QUERY = reportsOfAudit(u"CAR"_s);

// Returns all matching reports in no set order, unlike the AR and CAR lists, which stop at three.
const QString AuditMasterSql::GET_ARFS
    = u"SELECT JOB_NAME, SEQ FROM nv_reports WHERE REPORT_TYPE = 'ARF' AND FACILITY_NO = :facility_code"_s;

// A report without a type is none of the three kinds listed apart, so it
// belongs to the miscellaneous list rather than vanishing from every list.
const QString AuditMasterSql::GET_MISC_REPORTS
    = uR"(SELECT SEQ, AUDIT_TYPE AS NAME, REPORT_TYPE AS DESCRIPTION,
        'REPORT' AS TYPE
    FROM nv_reports WHERE FACILITY_NO = :facility_code AND IFNULL(REPORT_TYPE, '') NOT IN ('AR', 'CAR', 'ARF'))"_s;

// Collects attachments filed under the visit, its audit type, or any of three customer codes. Each
// branch asks for a different OBJECT_TYPE, so no attachment can come twice and UNION ALL needs no
// duplicate check. A null among the three codes simply matches nothing and does not spoil the
// others.
const QString AuditMasterSql::GET_MISC_ATTACHMENTS = miscAttachments(u"VISIT"_s, u"= :visit_no"_s)
    + u"\n    UNION ALL\n    "_s
    + miscAttachments(u"AUDITTYPE"_s, u"= "_s + firstAuditOfVisit(u"AUDIT_TYPE"_s))
    + u"\n    UNION ALL\n    "_s
    + miscAttachments(u"CUSTOMER"_s,
        u"IN ("_s + firstAuditOfVisit(u"CO_CODE"_s) + u", "_s + firstAuditOfVisit(u"COCL_CODE"_s) + u", "_s
            + firstAuditOfVisit(u"FACILITY_CODE"_s) + u")"_s);

// Gives one row per audit, so the same facility code can repeat.
const QString AuditMasterSql::GET_FACILITY_BY_VISIT_NO
    = u"SELECT FACILITY_CODE FROM nv_audits WHERE VISIT_NO = :visit_no"_s;

} // namespace qtx
