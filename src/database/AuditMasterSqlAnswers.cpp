/*
 * Defines the texts that offer a question's answers, policies and predefined notes, and those that
 * store and list attachments. The question reads start from one row of nv_audit_sec_questions,
 * reach the customer through its audit, and prefer translated wording over the base text. The
 * attachment reads share two helpers, which are functions and so can be called while the constants
 * are being initialized. In a raw string the last ")" before the quote closes the C++ literal and
 * is not part of the SQL.
 */
#include "database/AuditMasterSql.h"
#include "database/AuditSqlFragments.h"
#include "database/UserDeleteRecord.h"

using namespace Qt::StringLiterals;

namespace qtx {

// Answer options, policies, predefined notes and attachments.

namespace {

// The label of an attachment type: its meaning in whichever reference domain
// lists the code first.
QString attachmentTypeLabel()
{
    // A subquery with LIMIT 1 keeps one row per attachment even when several domains hold the
    // code, and gives NULL when none does; a join would repeat or drop attachments. The outer
    // query must call its table att.
    return uR"((SELECT arc.RV_MEANING FROM norvan_ref_codes arc
        WHERE arc.RV_LOW_VALUE = att.ATTACHMENT_TYPE LIMIT 1) AS RV_MEANING)"_s;
}

QString scopedAttachments(const QString &columns)
{
    // The two conditions name the owner: NVAT_ATTRIBUTE2 its kind and NVAT_ATTRIBUTE3 its key.
    // Here :seq is the owner's key, while in INSERT_ATTACHMENT :seq is the attachment's own ID.
    // The column list is spliced in, so it must come from code and not from input.
    return u"SELECT "_s + columns
        + u" FROM nv_attachments att WHERE att.NVAT_ATTRIBUTE3 = :seq AND att.NVAT_ATTRIBUTE2 = :mode"_s;
}

} // namespace

// :seq is the question's QUES_SEQ and :oasq_seq the key of its row in the audit. The join on
// ATSQ_SEQ limits the answers to those the template question details. RAW_ANSWER keeps the
// untranslated wording beside ANSWER. The alias cus comes from the customer fragment, which must
// stay ahead of the translation join.
const QString AuditMasterSql::QUERY_ANSWER_OPTIONS = uR"(SELECT qa.SEQ AS SEQ,
        IFNULL(qavw.ANSWER, qa.ANSWER) AS ANSWER, qa.ANSWER AS RAW_ANSWER,
        dtl.CA_APPLICABLE_FLG AS CA_APPLICABLE_FLG, dtl.CRITICAL_ANS_FLG AS CRITICAL_ANS_FLG,
        dtl.ATSQD_ATTRIBUTE1 AS CA_LEVEL, dtl.EXCL_QUES_FRM_CALC_FLG AS QUES_NA
    FROM nv_audit_sec_questions nvsq
    JOIN nv_audits nva ON nva.AUDIT_NO = nvsq.AUDIT_NO)"_s
    + AuditSqlFragments::customerThroughFacility(u"nva"_s) + uR"(
    JOIN nv_ques_answers qa ON qa.QUES_SEQ = nvsq.QUES_SEQ AND qa.QUES_SEQ = :seq
    JOIN nv_at_sec_ques_dtls dtl ON dtl.QA_SEQ = qa.SEQ AND dtl.ATSQ_SEQ = nvsq.ATSQ_SEQ
    LEFT JOIN nv_ques_answers_tl qavw ON qavw.SEQ = qa.SEQ AND qavw.LOCALE IN )"_s
    + AuditSqlFragments::translationLocales(u"cus"_s) + uR"(
    WHERE nvsq.SEQ = :oasq_seq
    ORDER BY qa.DSP_SEQ_NBR ASC)"_s;

// FILLED_TRIGGERS counts the links from this answer to further template questions; 0 means that
// choosing it brings up none. No row comes back when the template question has no detail for the
// answer.
const QString AuditMasterSql::GET_QUESTION_DETAILS = uR"(SELECT dtl.ANS_SCORE AS ANS_SCORE,
        dtl.CA_APPLICABLE_FLG AS CA_APPLICABLE_FLG, dtl.CRITICAL_ANS_FLG AS CRITICAL_ANS_FLG,
        dtl.ATSQD_ATTRIBUTE1 AS CA_LEVEL, dtl.EXCL_QUES_FRM_CALC_FLG AS EXCL_QUES_FRM_CALC_FLG,
        dtl.QA_SEQ AS QA_SEQ,
        (SELECT COUNT(*) FROM nv_atsqd_atsq_xref tx
            WHERE tx.ATSQ_SEQ = dtl.ATSQ_SEQ AND tx.QA_SEQ = :qa_seq) AS FILLED_TRIGGERS
    FROM nv_at_sec_ques_dtls dtl JOIN nv_audit_sec_questions nvsq ON nvsq.ATSQ_SEQ = dtl.ATSQ_SEQ
    WHERE dtl.QA_SEQ = :qa_seq AND nvsq.SEQ = :seq)"_s;

// The inner join to the policy means that a question without one gives no row, while a missing
// translation falls back to the base text.
const QString AuditMasterSql::QUERY_POLICIES = uR"(SELECT pol.POLICY_NO AS POLICY_NO,
        pol.POLICY_NAME AS POLICY_NAME, IFNULL(pvw.POLICY_TEXT, pol.POLICY_TEXT) AS POLICY_TEXT
    FROM nv_audit_sec_questions nvsq
    JOIN nv_at_sec_questions nvtsq ON nvtsq.SEQ = nvsq.ATSQ_SEQ
    JOIN nv_policies pol ON pol.POLICY_NO = nvtsq.POLICY_NO
    JOIN nv_audits nva ON nva.AUDIT_NO = nvsq.AUDIT_NO)"_s
    + AuditSqlFragments::customerThroughFacility(u"nva"_s) + uR"(
    LEFT JOIN nv_policies_tl pvw ON pvw.POLICY_NO = pol.POLICY_NO AND pvw.LOCALE IN )"_s
    + AuditSqlFragments::translationLocales(u"cus"_s) + uR"(
    WHERE nvsq.SEQ = :question_id)"_s;

// Lists the notes on offer, chosen or not. AUSQ_SEQ is NULL for a note not chosen, which tells it
// from a chosen note whose ADDL_NOTES is empty.
const QString AuditMasterSql::QUERY_PREDEFINED_NOTES
    = uR"(SELECT IFNULL(pnvw.NOTE_TEXT, pnm.NOTE_TEXT) AS NOTE_TEXT,
        pnm.BU_CODE AS BU_CODE, pnm.CODE AS CODE, sel.ADDL_NOTES AS ADDL_NOTES, sel.AUSQ_SEQ AS AUSQ_SEQ
    FROM nv_audit_sec_questions nvsq
    JOIN nv_questions nvq ON nvq.SEQ = nvsq.QUES_SEQ
    JOIN nv_ques_notes qn ON qn.QUES_SEQ = nvq.SEQ
    JOIN nv_predef_note_master pnm ON pnm.BU_CODE = nvq.BU_CODE AND pnm.CODE = qn.PN_CODE
    JOIN nv_audits nva ON nva.AUDIT_NO = nvsq.AUDIT_NO)"_s
    + AuditSqlFragments::customerThroughFacility(u"nva"_s) + uR"(
    LEFT JOIN nv_predef_note_master_tl pnvw ON pnvw.BU_CODE = nvq.BU_CODE AND pnvw.CODE = qn.PN_CODE
        AND pnvw.LOCALE IN )"_s
    + AuditSqlFragments::translationLocales(u"cus"_s) + uR"(
    LEFT JOIN nv_audit_qdtl_adnl_note sel ON sel.AUSQ_SEQ = nvsq.SEQ AND sel.PN_BU_CODE = pnm.BU_CODE
        AND sel.PN_CODE = pnm.CODE
    WHERE nvsq.SEQ = :parameter
    ORDER BY qn.DSP_SEQ_NBR ASC)"_s;

// On a key conflict REPLACE removes the old row and inserts a new one, so the creation date and
// user are renewed as well.
const QString AuditMasterSql::INSERT_PREDEFINED_NOTE = uR"(INSERT OR REPLACE INTO nv_audit_qdtl_adnl_note
        (AUSQ_SEQ, PN_BU_CODE, PN_CODE, ADDL_NOTES, CREATE_DATE, CREATE_USER, MODIFY_DATE, MODIFY_USER)
    VALUES (:sqID, :bu, :code, :addnotes, :date, :user, :date, :user))"_s;

const QString AuditMasterSql::DELETE_PREDEFINED_NOTE = uR"(DELETE FROM nv_audit_qdtl_adnl_note
    WHERE AUSQ_SEQ = :sqID AND PN_BU_CODE = :bu AND PN_CODE = :code)"_s;

// Put before DELETE_PREDEFINED_NOTE in its transaction, with the same
// parameters and UserDeleteRecord's, so the server repeats the removal.
const QString AuditMasterSql::RECORD_DELETE_PREDEFINED_NOTE = UserDeleteRecord::recordSql(
    u"nv_audit_qdtl_adnl_note"_s, {u"AUSQ_SEQ"_s, u"PN_BU_CODE"_s, u"PN_CODE"_s},
    u"row.AUSQ_SEQ = :sqID AND row.PN_BU_CODE = :bu AND row.PN_CODE = :code"_s);

const QString AuditMasterSql::GET_FACILITY_FROM_QUESTION = uR"(SELECT nva.FACILITY_CODE AS FACILITY_CODE,
        nva.AUDIT_NO AS AUDIT_NO
    FROM nv_audit_sec_questions nvsq JOIN nv_audits nva ON nva.AUDIT_NO = nvsq.AUDIT_NO
    WHERE nvsq.SEQ = :param)"_s;

// To be found again by the scoped reads, a row needs the same :mode here as there, and its
// :question_seq becomes their :seq.
const QString AuditMasterSql::INSERT_ATTACHMENT
    = uR"(INSERT INTO nv_attachments (ID, FACILITY_CODE, OBJECT_TYPE,
        OBJECT_REF, ATTACHMENT_TYPE, ATTACHMENT_NAME, DESCRIPTION, ATTACHMENT, NVAT_ATTRIBUTE1, NVAT_ATTRIBUTE2,
        NVAT_ATTRIBUTE3, NVAT_ATTRIBUTE4, NVAT_ATTRIBUTE5, NVAT_ATTRIBUTE6, ATTACHMENT_CATG, CREATE_DATE,
        CREATE_USER, MODIFY_DATE, MODIFY_USER)
    VALUES (:seq, :fac_code, 'AUDIT', :audit_no, :attach_type, :file_name, :description, :payload, :size_in_kb,
        :mode, :question_seq, NULL, NULL, NULL, 'NONE', :today, :user, NULL, NULL))"_s;

// Returns every attachment of the owner, with contents. The literal ends in a comma because the
// label follows as one more column.
const QString AuditMasterSql::GET_ATTACHMENT = scopedAttachments(
    u"att.ID AS ID, att.ATTACHMENT_NAME AS ATTACHMENT_NAME, att.DESCRIPTION AS DESCRIPTION, "
    "att.NVAT_ATTRIBUTE1 AS NVAT_ATTRIBUTE1, att.ATTACHMENT AS ATTACHMENT, "_s
    + attachmentTypeLabel());

const QString AuditMasterSql::GET_ATTACHMENTS = scopedAttachments(
    u"att.ID AS ID, att.ATTACHMENT_NAME AS ATTACHMENT_NAME, att.ATTACHMENT AS ATTACHMENT"_s);

// Leaves out the ATTACHMENT column, so listing a question's files does not load their contents.
const QString AuditMasterSql::GET_QUESTION_ATTACHMENTS = scopedAttachments(
    u"att.ID AS ID, att.ATTACHMENT_NAME AS ATTACHMENT_NAME, att.DESCRIPTION AS DESCRIPTION, "
    "att.NVAT_ATTRIBUTE1 AS NVAT_ATTRIBUTE1, "_s
    + attachmentTypeLabel());

// Fixes the owner kind to 'AUDIT', and returns both the type code and its label.
const QString AuditMasterSql::GET_ATTACHMENTS_PVA = uR"(SELECT att.ID AS ID,
        att.ATTACHMENT_NAME AS ATTACHMENT_NAME, att.DESCRIPTION AS DESCRIPTION,
        att.NVAT_ATTRIBUTE1 AS NVAT_ATTRIBUTE1, att.ATTACHMENT AS ATTACHMENT,
        att.ATTACHMENT_TYPE AS ATTACHMENT_TYPE, )"_s
    + attachmentTypeLabel() + uR"(
    FROM nv_attachments att WHERE att.NVAT_ATTRIBUTE2 = 'AUDIT' AND att.NVAT_ATTRIBUTE3 = :audit_no)"_s;

// The visit's own files carry the kind 'JOB' and the job number as key; contents are not read.
const QString AuditMasterSql::GET_ATTACHMENTS_VIEW_VISIT = uR"(SELECT att.ID AS ID,
        att.ATTACHMENT_NAME AS ATTACHMENT_NAME, att.DESCRIPTION AS DESCRIPTION,
        att.NVAT_ATTRIBUTE1 AS NVAT_ATTRIBUTE1, )"_s
    + attachmentTypeLabel() + uR"(
    FROM nv_attachments att WHERE att.NVAT_ATTRIBUTE2 = 'JOB' AND att.NVAT_ATTRIBUTE3 = :job_no)"_s;

} // namespace qtx
