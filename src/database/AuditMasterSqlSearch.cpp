/*
 * Supplies the SQL for searching audits and visits and for rescheduling a visit. Each search base
 * comes in three pieces, columns, tables and base conditions, which fit together in that order
 * with whitespace between them, as the pieces carry none at their ends. The audit base lists
 * audits, while the visit base folds a visit's audits together and condenses their flags through
 * correlated subqueries. Rescheduling concerns the visit row, its perform rows and a history row.
 */
#include "database/AuditMasterSql.h"

using namespace Qt::StringLiterals;

namespace qtx {

// Search bases and visit scheduling.

namespace {

// A placeholder cannot stand for a column name, so the name is spliced in as text, at both %1
// marks. The null test keeps an empty choice out of the list.
QString distinctAuditValues(const QString &column)
{
    return uR"(SELECT DISTINCT %1 AS label FROM nv_audits WHERE AUDIT_TYPE = :type AND %1 IS NOT NULL)"_s.arg(
        column);
}

// The condition lands right after "fa.", so it must begin with a column of nv_audits. The
// enclosing query must use the alias nvv for the visit.
QString visitAuditsExist(const QString &condition)
{
    return u"EXISTS (SELECT 1 FROM nv_audits fa WHERE fa.VISIT_NO = nvv.VISIT_NO AND fa.%1)"_s.arg(condition);
}

} // namespace

const QString AuditMasterSql::GET_SEARCH_AUDIT_COUNTRIES
    = u"SELECT NAME AS label, CODE AS value FROM countries"_s;
const QString AuditMasterSql::GET_SEARCH_AUDIT_FORM_STATE
    = u"SELECT NAME AS label, CODE AS value FROM states WHERE COU_CODE = :code"_s;
const QString AuditMasterSql::GET_SEARCH_AUDIT_TYPE = u"SELECT DISTINCT AUDIT_TYPE AS label FROM nv_audits"_s;
const QString AuditMasterSql::GET_SEARCH_AUDIT_PERIOD = distinctAuditValues(u"PERIOD_NO"_s);
const QString AuditMasterSql::GET_SEARCH_AUDIT_ROUND = distinctAuditValues(u"audit_round_name"_s);
const QString AuditMasterSql::GET_SEARCH_AUDIT_STATUS
    = u"SELECT DISTINCT AUDIT_STATUS AS label FROM nv_audit_perform"_s;

// BTN_VIEW_VISIT carries the literal text NUM_VISIT_NO in each row, not a visit number.
const QString AuditMasterSql::audCols
    = uR"(SELECT DISTINCT nvv.VISIT_NO AS NUM_VISIT_NO, fac_cus.NAME AS VAR_NAME,
        nv.AUDIT_NO AS NUM_AUDIT_NO, nvp.AUDIT_STATUS AS VAR_AUDIT_STATUS,
        nvv.SCHDL_START_DATETIME AS DAT_SCHDL_START_DATETIME, nvv.SCHDL_END_DATETIME AS DAT_SCHDL_END_DATE,
        nv.DONT_SCHDL_BEFORE_DATE AS DAT_DONT_SCHDL_BEFORE, nv.DEADLINE_DATE AS DAT_DEADLINE,
        fac_cus.STORE_NO AS NUM_FACILITY_CODE, fac_cus.ADDRESS_LINE1 AS VAR_ADDRESS, fac_cus.CITY AS VAR_CITY_NAME,
        fac_cus.POSTAL_CODE AS NUM_POSTAL_CODE, stt.NAME AS VAR_STATE_NAME, cou.NAME AS VAR_COUNTRY_NAME,
        'NUM_VISIT_NO' AS BTN_VIEW_VISIT,
        CASE WHEN nv.SPL_INSTRUCTIONS IS NOT NULL THEN 'Y' ELSE 'N' END AS FLG_SPECIAL_INSTRUCTIONS,
        nv.ANNOUNCED_FLG AS FLG_ANNOUNCED_VISIT, nvp.ATTEMPTED_FLG AS FLG_ATTEMPTED,
        nv.SCHEDULE_LOCK_FLG AS FLG_LOCKED)"_s;

// The customers table is joined twice, as cus and as fac_cus, and the displayed name and address
// come from fac_cus. The left joins keep a facility whose country or state is not found.
const QString AuditMasterSql::audFrom = uR"(FROM nv_visits nvv, nv_audits nv, customers cus, customers fac_cus
    LEFT JOIN countries cou ON cou.CODE = fac_cus.COU_CODE
    LEFT JOIN states stt ON stt.CODE = fac_cus.STATE_CODE,
    nv_audit_perform nvp)"_s;

// These conditions tie the comma-joined tables together; without them the rows would multiply into
// a cross product. An audit without a perform row drops out.
const QString AuditMasterSql::audBaseWhere = uR"(WHERE nv.VISIT_NO = nvv.VISIT_NO AND nv.COCL_CODE = cus.CODE
    AND nv.FACILITY_CODE = fac_cus.CODE AND nv.AUDIT_NO = nvp.AUDIT_NO)"_s;

// One audit with instructions or a lock is enough to flag the visit, but FLG_ANNOUNCED_VISIT needs
// all of them: with 2 of 3 audits announced, 2 differs from 3 and the flag is 'N'. The subqueries
// look at the visit's whole set of audits, even those an added search condition excludes. DISTINCT
// then folds the equal rows of one visit and facility.
const QString AuditMasterSql::visitCols
    = uR"(SELECT DISTINCT nvv.VISIT_NO AS NUM_VISIT_NO, cus.NAME AS VAR_NAME,
        nvv.SCHDL_START_DATETIME AS DAT_SCHDL_START_DATETIME, nvv.SCHDL_END_DATETIME AS DAT_SCHDL_END_DATE,
        nv.FACILITY_CODE AS NUM_FACILITY_CODE, fac.ADDRESS_LINE1 AS VAR_ADDRESS, fac.CITY AS VAR_CITY_NAME,
        fac.POSTAL_CODE AS NUM_POSTAL_CODE, stt.NAME AS VAR_STATE_NAME, cou.NAME AS VAR_COUNTRY_NAME,
        'NUM_VISIT_NO' AS BTN_VIEW_VISIT,
        CASE WHEN )"_s
    + visitAuditsExist(u"SPL_INSTRUCTIONS IS NOT NULL"_s)
    + uR"( THEN 'Y' ELSE 'N' END AS FLG_SPECIAL_INSTRUCTIONS,
        CASE WHEN (SELECT COUNT(*) FROM nv_audits fa WHERE fa.VISIT_NO = nvv.VISIT_NO AND fa.ANNOUNCED_FLG = 'Y')
            = (SELECT COUNT(*) FROM nv_audits fa WHERE fa.VISIT_NO = nvv.VISIT_NO) THEN 'Y' ELSE 'N' END
            AS FLG_ANNOUNCED_VISIT,
        CASE WHEN )"_s
    + visitAuditsExist(u"SCHEDULE_LOCK_FLG = 'Y'"_s) + uR"( THEN 'Y' ELSE 'N' END AS FLG_LOCKED)"_s;

const QString AuditMasterSql::visitFrom = uR"(FROM nv_visits nvv, nv_audits nv, nv_facility fac
    LEFT JOIN countries cou ON cou.CODE = fac.COU_CODE
    LEFT JOIN states stt ON stt.CODE = fac.STATE_CODE,
    customers cus)"_s;

const QString AuditMasterSql::visitBaseWhere
    = uR"(WHERE nv.VISIT_NO = nvv.VISIT_NO AND nv.FACILITY_CODE = fac.CUS_CODE
    AND cus.CODE = fac.CUS_CODE)"_s;

// Whoever needs the old times for ADD_VISIT_HISTORY has to read them before SQL_SAVE_STATEMENT
// overwrites them.
const QString AuditMasterSql::GET_VISIT_TIMES
    = u"SELECT SCHDL_START_DATETIME, SCHDL_END_DATETIME FROM nv_visits WHERE VISIT_NO = :visit_no"_s;

// MODIFY_DATE is set by the database as a Julian day number in UTC, whereas ADD_VISIT_HISTORY
// takes its date from the caller through :now.
const QString AuditMasterSql::SQL_SAVE_STATEMENT
    = uR"(UPDATE nv_visits SET SCHDL_START_DATETIME = :start_date,
        SCHDL_END_DATETIME = :end_date, MODIFY_DATE = julianday('now'), MODIFY_USER = :user
    WHERE VISIT_NO = :visit_no)"_s;

const QString AuditMasterSql::UPDATE_AUDIT_PERFORM
    = uR"(UPDATE nv_audit_perform SET SCHDL_START_DATETIME = :start_date,
        SCHDL_END_DATETIME = :end_date, MODIFY_USER = :user, MODIFY_DATE = julianday('now')
    WHERE VISIT_NO = :visit_no)"_s;

const QString AuditMasterSql::ADD_VISIT_HISTORY
    = uR"(INSERT INTO nv_visit_history (VISIT_NO, FROM_SCHED_START_DATE,
        TO_SCHED_START_DATE, FROM_SCHED_END_DATE, TO_SCHED_END_DATE, CREATE_DATE, CREATE_USER, MODIFY_DATE,
        MODIFY_USER)
    VALUES (:visit_no, :from_sched_start_date, :to_sched_start_date, :from_sched_end_date, :to_sched_end_date, :now,
        :user, :now, :user))"_s;

} // namespace qtx
