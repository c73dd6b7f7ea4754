#include "database/AuditMasterSql.h"
#include "database/UserDeleteRecord.h"

using namespace Qt::StringLiterals;

namespace qtx {

// Visit information, contacts and signatures.

namespace {

QString facilityText(const QString &column, const QString &parameter)
{
    return uR"(UPDATE nv_facility SET %1 = %2, MODIFY_USER = :user, MODIFY_DATE = :now, MODIFY_FLG = 'Y'
    WHERE CUS_CODE = :code)"_s.arg(column, parameter);
}

} // namespace

// The first audit's row is the one the Info tab shows, so the order is fixed;
// a facility without its customer row still gives the visit's times, which a
// save would otherwise overwrite with nothing.
const QString AuditMasterSql::GET_FACILITY_INFO = uR"(SELECT nva.FACILITY_CODE AS FACILITY_CODE,
        cus.STORE_NO AS STORE_NO, nvv.SCHDL_START_DATETIME AS SCHDL_START_DATETIME,
        nvv.SCHDL_END_DATETIME AS SCHDL_END_DATETIME, ap.FAC_AUDIT_CONTACT_NAME AS FAC_AUDIT_CONTACT_NAME,
        fac.HOURS_AND_CLOSING AS HOURS_AND_CLOSING, fac.DIRECTIONS AS DIRECTIONS, cus.NAME AS CUSTOMER_NAME,
        cus.SEQ AS CUSTOMER_SEQUENCE, fac.ADDRESS_LINE1 AS ADDRESS_LINE1, fac.ADDRESS_LINE2 AS ADDRESS_LINE2,
        fac.ADDRESS_LINE3 AS ADDRESS_LINE3, fac.CITY AS CITY, st.ABBREV AS ABBREV, fac.COU_CODE AS COU_CODE,
        fac.POSTAL_CODE AS POSTAL_CODE, fac.HOURS_AND_CLOSING AS HOURS_AND_CLOSING,
        fac.DIRECTIONS AS DIRECTIONS, nva.AUDIT_NO AS AUDIT_NO
    FROM nv_audits nva
    LEFT JOIN nv_facility fac ON fac.CUS_CODE = nva.FACILITY_CODE
    LEFT JOIN states st ON st.CODE = fac.STATE_CODE
    LEFT JOIN customers cus ON cus.CODE = nva.FACILITY_CODE
    JOIN nv_audit_perform ap ON ap.AUDIT_NO = nva.AUDIT_NO
    JOIN nv_visits nvv ON nvv.VISIT_NO = nva.VISIT_NO
    WHERE nva.VISIT_NO = :visit_number
    ORDER BY nva.AUDIT_NO)"_s;

const QString AuditMasterSql::SUB_GET_ACTUAL_TIMES
    = u"SELECT SCHDL_START_DATETIME, SCHDL_END_DATETIME FROM nv_visits WHERE VISIT_NO = :parameter"_s;

const QString AuditMasterSql::GET_AUDITS = uR"(SELECT ap.AUDIT_STATUS AS AUDIT_STATUS,
        ap.FAC_AUDIT_CONTACT_NAME AS FAC_AUDIT_CONTACT_NAME
    FROM nv_audit_perform ap JOIN nv_audits nva ON nva.AUDIT_NO = ap.AUDIT_NO
    WHERE nva.VISIT_NO = :parameter)"_s;

const QString AuditMasterSql::GET_AUDITS_FOR_SIG
    = u"SELECT FACILITY_CODE, AUDIT_NO FROM nv_audits WHERE VISIT_NO = :parameter"_s;

const QString AuditMasterSql::GET_SIGNATURES_SET = uR"(SELECT COUNT(*) AS ATTACHMENTS
    FROM nv_attachments att JOIN nv_audits nva ON nva.AUDIT_NO = att.OBJECT_REF
    WHERE att.OBJECT_TYPE = 'AUDIT' AND att.ATTACHMENT_TYPE = 'SIGNATURE' AND nva.VISIT_NO = :visitNumber)"_s;

// A contact whose MODIFY_FLG was never set is a live contact: only "D" hides one.
const QString AuditMasterSql::GET_CONTACT_INFORMATION = uR"(SELECT ca.* FROM nv_contact_address ca
    JOIN cus_prog_xref cpx ON cpx.SEQ = ca.CUSPX_SEQ
    WHERE cpx.CUS_SEQ = :seq AND IFNULL(ca.MODIFY_FLG, '') <> 'D')"_s;

const QString AuditMasterSql::GET_CONTACT_INFO = u"SELECT * FROM nv_contact_address WHERE SEQ = :seq"_s;

// The index on the domain would hand the rows back sorted by code; the editor
// offers them in the order the reference table stores them.
const QString AuditMasterSql::GET_SALUTATIONS = uR"(SELECT RV_MEANING AS label FROM norvan_ref_codes
    WHERE RV_DOMAIN = 'SALUTATION TYPE' ORDER BY rowid)"_s;

const QString AuditMasterSql::UPDATE_AUDIT_CONTACT
    = uR"(UPDATE nv_audit_perform SET FAC_AUDIT_CONTACT_NAME = :contact,
        MODIFY_USER = :user, MODIFY_DATE = :now
    WHERE AUDIT_NO IN (SELECT va.AUDIT_NO FROM nv_audits va WHERE va.VISIT_NO = :visit_no))"_s;

// A flag says a time was entered, so it is set only with a time: a save that
// leaves a time empty would otherwise claim a start or end never recorded.
const QString AuditMasterSql::UPDATE_SET_ACTUAL
    = uR"(UPDATE nv_visits SET SCHDL_START_DATETIME = :start_actual,
        SCHDL_END_DATETIME = :end_actual,
        ATTEMPTED_FLG = CASE WHEN :start_actual IS NULL THEN ATTEMPTED_FLG ELSE 'Y' END,
        TENTATIVE_FLG = CASE WHEN :end_actual IS NULL THEN TENTATIVE_FLG ELSE 'Y' END
    WHERE VISIT_NO = :visit_number)"_s;

const QString AuditMasterSql::UPDATE_SET_PERFORM
    = uR"(UPDATE nv_audit_perform SET SCHDL_START_DATETIME = :start_actual,
        SCHDL_END_DATETIME = :end_actual, MODIFY_DATE = :now, MODIFY_USER = :user
    WHERE AUDIT_NO IN (SELECT va.AUDIT_NO FROM nv_audits va WHERE va.VISIT_NO = :visit_number))"_s;

const QString AuditMasterSql::UPDATE_FACILITY_HOURS = facilityText(u"HOURS_AND_CLOSING"_s, u":hours"_s);
const QString AuditMasterSql::UPDATE_FACILITY_DIRECTIONS = facilityText(u"DIRECTIONS"_s, u":directions"_s);

const QString AuditMasterSql::DELETE_EXISTING_ATTACHMENTS = uR"(DELETE FROM nv_attachments
    WHERE ATTACHMENT_TYPE = 'SIGNATURE' AND OBJECT_TYPE = 'AUDIT' AND OBJECT_REF = :auditNo)"_s;

// Put before DELETE_EXISTING_ATTACHMENTS, likewise.
const QString AuditMasterSql::RECORD_DELETE_EXISTING_ATTACHMENTS
    = UserDeleteRecord::recordSql(u"nv_attachments"_s, {u"ID"_s},
        u"row.ATTACHMENT_TYPE = 'SIGNATURE' AND row.OBJECT_TYPE = 'AUDIT' AND row.OBJECT_REF = :auditNo"_s);

const QString AuditMasterSql::INSERT_ENTRY = uR"(INSERT INTO nv_contact_address (SEQ, CUSPX_SEQ, ADDRESS_TYPE,
        PRIMARY_FLG, CORP_CONTACT_FLG, SALUTATION_TYPE, FIRST_NAME, MIDDLE_INITIAL, LAST_NAME, PRIM_PH, ALT_PH1,
        ALT_PH2, FAX, EMAIL_ADDRESS, ADDRESS_LINE1, ADDRESS_LINE2, ADDRESS_LINE3, CITY, STATE_CODE, COU_CODE,
        POSTAL_CODE, COMMENTS, MEMBER_TYPE, POSITION, JOB_TITLE, ADDR_SAME_AS_CUS_FLG, CREATE_DATE, CREATE_USER,
        MODIFY_DATE, MODIFY_USER, MODIFY_FLG, CUSHD_SEQ)
    VALUES (:seq, :cuspx_seq, 'CONT', 'N', 'N', :salutation_type, :first_name, NULL, :last_name, :prim_ph,
        :alt_ph1, :alt_ph2, :fax, :email_address, :address_line1, :address_line2, :address_line3, :city, NULL,
        NULL, :postal_code, :comments, NULL, NULL, :job_title, :addr_same_as_cus_flg, :date, :user, :date, :user,
        'Y', NULL))"_s;

const QString AuditMasterSql::UPDATE_ENTRY
    = uR"(UPDATE nv_contact_address SET SALUTATION_TYPE = :salutation_type,
        FIRST_NAME = :first_name, LAST_NAME = :last_name, PRIM_PH = :prim_ph, ALT_PH1 = :alt_ph1,
        ALT_PH2 = :alt_ph2, FAX = :fax, EMAIL_ADDRESS = :email_address, ADDRESS_LINE1 = :address_line1,
        ADDRESS_LINE2 = :address_line2, ADDRESS_LINE3 = :address_line3, CITY = :city,
        POSTAL_CODE = :postal_code, COMMENTS = :comments, JOB_TITLE = :job_title,
        ADDR_SAME_AS_CUS_FLG = :addr_same_as_cus_flg, MODIFY_USER = :modify_user, MODIFY_DATE = :modify_date,
        MODIFY_FLG = 'Y'
    WHERE SEQ = :seq)"_s;

} // namespace qtx
