/*
 * Defines the texts for working through one visit's audits: listing them, keeping their notes and
 * adding attachments. The two list reads take the visit number as :param, and most of the others
 * take an audit number from such a row.
 */
#include "database/AuditMasterSql.h"

using namespace Qt::StringLiterals;

namespace qtx {

// Perform-visit audit list.

const QString AuditMasterSql::GET_BASE_AUDIT = uR"(SELECT nva.AUDIT_NO AS AUDIT_NO,
        (SELECT COUNT(cd.SEQ) FROM nv_audit_clientdata cd WHERE cd.AUDIT_NO = nva.AUDIT_NO) AS CLIENTDATA
    FROM nv_audits nva WHERE nva.VISIT_NO = :param)"_s;

// An audit without a product keeps its row with NULL product columns, and one with several
// products appears once for each. An audit without an nv_audit_perform row is dropped.
// DURATION_COMBINED turns 3 and 'DAYS' into '3 DAYS', and is NULL when either part is.
const QString AuditMasterSql::GET_AUDIT_INFO
    = uR"(SELECT nva.*, cpa.SEQ AS CPA_SEQ, cpm.PRODUCT_NAME AS PRODUCT_NAME,
        cpm.PROD_CODE AS PROD_CODE, tpl.ATTACH_DOC_FLG AS ATTACH_DOC_FLG, tpl.NVT_FLG2 AS NVT_FLG2,
        tpl.NVT_FLG1 AS NVT_FLG1, nvv.ATTEMPTED_FLG AS VISIT_ACTUAL_TIMES_FLG, ap.QTX_MARK_FLG AS QTX_MARK_FLG,
        ap.ATTEMPTED_FLG AS ATTEMPTED_FLG, ap.ATTEMPTED_REASON AS ATTEMPTED_REASON,
        ap.COMPLETED_FLG AS COMPLETED_FLG, nva.DURATION_NBR || ' ' || nva.DURATION_UNIT AS DURATION_COMBINED
    FROM nv_audits nva
    JOIN nv_audit_perform ap ON ap.AUDIT_NO = nva.AUDIT_NO
    LEFT JOIN cus_product_audits cpa ON cpa.AUDIT_NO = ap.AUDIT_NO
    LEFT JOIN cus_product_master cpm ON cpm.SEQ = cpa.PROD_SEQ
    JOIN nv_audit_templates tpl ON tpl.SEQ = ap.AT_SEQ
    JOIN nv_visits nvv ON nvv.VISIT_NO = nva.VISIT_NO
    WHERE nva.VISIT_NO = :param)"_s;

const QString AuditMasterSql::GET_NOTES_PVA
    = u"SELECT AUDIT_NOTE FROM nv_audit_perform WHERE AUDIT_NO = :audit_no"_s;

// Changes an existing row only; without one for the audit, nothing is stored and no error is
// raised.
const QString AuditMasterSql::SAVE_NOTES_PVA
    = uR"(UPDATE nv_audit_perform SET AUDIT_NOTE = :note, MODIFY_USER = :user,
        MODIFY_DATE = :now
    WHERE AUDIT_NO = :audit_no)"_s;

const QString AuditMasterSql::GET_FACILITY_PVA
    = u"SELECT FACILITY_CODE FROM nv_audits WHERE AUDIT_NO = :audit_no"_s;

// Only the column is put in upper case, so the caller must bind 'ABC' and not 'abc'.
const QString AuditMasterSql::GET_EMP_NO_PVA
    = u"SELECT EMP_NO FROM employees WHERE UPPER(USERNAME) = :user"_s;

const QString AuditMasterSql::GET_TYPES
    = uR"(SELECT RV_MEANING AS label, RV_LOW_VALUE AS value FROM norvan_ref_codes
    WHERE RV_DOMAIN = 'ATTACHMENTTYPE_AU' AND RV_ABBREVIATION = 'AUDIT'
    ORDER BY RV_HIGH_VALUE ASC)"_s;

// GET_ATTACHMENTS_PVA finds the new row only if :nvat_attribute2 is 'AUDIT' and :nvat_attribute3
// the audit number.
const QString AuditMasterSql::INSERT_ATTACHMENT_PVA
    = uR"(INSERT INTO nv_attachments (ID, FACILITY_CODE, OBJECT_TYPE,
        OBJECT_REF, ATTACHMENT_TYPE, ATTACHMENT_NAME, DESCRIPTION, ATTACHMENT, NVAT_ATTRIBUTE1, NVAT_ATTRIBUTE2,
        NVAT_ATTRIBUTE3, CREATE_DATE, CREATE_USER, MODIFY_DATE, MODIFY_USER, NVAT_ATTRIBUTE4, NVAT_ATTRIBUTE5,
        NVAT_ATTRIBUTE6, ATTACHMENT_CATG)
    VALUES (:id, :facility_code, :object_type, :object_ref, :attachment_type, :attachment_name, :description,
        :attachment, :nvat_attribute1, :nvat_attribute2, :nvat_attribute3, :create_date, :create_user, NULL, NULL,
        :nvat_attribute4, NULL, NULL, 'NONE'))"_s;

// Matches agreements by the audit's type, so several active ones give several rows.
const QString AuditMasterSql::CHECK_SPECIAL = uR"(SELECT agr.ATTEMPTED_AUDIT_TYPE AS ATTEMPTED_AUDIT_TYPE
    FROM nv_agreements agr JOIN nv_audits nva ON nva.AUDIT_TYPE = agr.AUDIT_TYPE
    WHERE nva.AUDIT_NO = :audit_no AND agr.ACTIVE_FLG = 'Y')"_s;

} // namespace qtx
