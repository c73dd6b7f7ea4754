/*
 * Defines the statements that store an answer, carry it to another audit, and repeat a section
 * with its questions. A copy statement is joined as head, assignments and tail. For a repeat, one
 * insert makes the section and another its questions, tied by a key that both build from audit
 * number, template section and copy suffix. Both ignore rows whose key exists, so running them
 * again does not overwrite answers.
 */
#include "database/AuditMasterSql.h"

using namespace Qt::StringLiterals;

namespace qtx {

// Question writes and section repeat.

const QString AuditMasterSql::UPDATE_QUESTION_MAIN = uR"(UPDATE nv_audit_sec_questions SET ANSWER = :answer,
        NOTES = :notes, QA_SEQ = :qa_seq, CA_FLG = :nc, CRITICAL_FLG = :critical, AUSQ_ATTRIBUTE2 = :nc_level,
        AUSQ_ATTRIBUTE1 = :na_flg, INFORMATION_NOTE = :information_note, MODIFY_DATE = :mod_date
    WHERE SEQ = :seq)"_s;

// Ends in a comma, so at least one assignment must follow.
const QString AuditMasterSql::UPDATE_QUESTION_HEAD
    = u"UPDATE nv_audit_sec_questions SET MODIFY_DATE = :modify_date, "_s;

// The assignments that a copy statement puts between its head and its tail:
// the same eight columns and parameters as UPDATE_QUESTION_MAIN.
const QString AuditMasterSql::UPDATE_COPY_QUESTION_SET
    = uR"(ANSWER = :answer, NOTES = :notes, QA_SEQ = :qa_seq,
        CA_FLG = :nc, CRITICAL_FLG = :critical, AUSQ_ATTRIBUTE2 = :nc_level, AUSQ_ATTRIBUTE1 = :na_flg,
        INFORMATION_NOTE = :information_note)"_s;

// The leading space parts it from the assignments. Here :seq is a QUES_SEQ, not a row key as in
// UPDATE_QUESTION_MAIN, so every copy of the question in that audit is updated.
const QString AuditMasterSql::UPDATE_COPY_QUESTION_TAIL
    = u" WHERE QUES_SEQ = :seq AND AUDIT_NO = :copy_audit_no"_s;

const QString AuditMasterSql::GET_PARENT_SECTION
    = u"SELECT PARENT_AUS_SEQ FROM nv_audit_sections WHERE SEQ = :seq"_s;

// With the section's own audit as :audit_no, the result includes the section itself.
const QString AuditMasterSql::GET_OTHER_SECTIONS_FROM_TEMPLATE = uR"(SELECT other.SEQ AS SEQ
    FROM nv_audit_sections src
    JOIN nv_audit_sections other ON other.ATS_SEQ = src.ATS_SEQ AND other.AUDIT_NO = :audit_no
    WHERE src.SEQ = :param)"_s;

// Gives direct children only; deeper levels need another run for each child.
const QString AuditMasterSql::GET_NESTED_SECTIONS
    = u"SELECT SEQ FROM nv_audit_sections WHERE PARENT_AUS_SEQ = :seq"_s;

// Dates written by the engine itself are its current UTC time as a Julian day,
// the form every bound date takes, so the column keeps one kind of value.
const QString AuditMasterSql::NV_AUDIT_SECTIONS = uR"(INSERT OR IGNORE INTO nv_audit_sections (SEQ, AUDIT_NO,
        ATS_SEQ, SECTION_NAME, SCORE, CREATE_USER, MODIFY_USER, CREATE_DATE, MODIFY_DATE, NA_FLG, CATG_LABEL,
        CATG_NAME, PARENT_AUS_SEQ)
    SELECT src.AUDIT_NO || '-' || src.ATS_SEQ || '-' || :suffix, src.AUDIT_NO, src.ATS_SEQ,
        ats.SECTION_NAME || '-' || :suffix, 0.0, src.CREATE_USER, src.MODIFY_USER, julianday('now'),
        julianday('now'), src.NA_FLG, src.CATG_LABEL, src.CATG_NAME, :parent_seq
    FROM nv_audit_sections src JOIN nv_at_sections ats ON ats.SEQ = src.ATS_SEQ
    WHERE src.SEQ = :section_id)"_s;

// With audit A1, section 20, question 305, :suffix 2 and :full_suffix 02, the row gets key
// A1-20-305-2 and belongs to section A1-20-02, so :full_suffix must equal the suffix used for the
// section. Questions start from the template's default answer, or with no answer and 'N' flags
// when there is none. Questions that an answer triggers are left out.
const QString AuditMasterSql::NV_AUDIT_SEC_QUESTIONS = uR"(INSERT OR IGNORE INTO nv_audit_sec_questions (SEQ,
        AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ, QA_SEQ, ANSWER, CA_FLG, SCORE, MAX_QUESTION_SCORE, AUSQ_ATTRIBUTE1,
        CREATE_USER, MODIFY_USER, CREATE_DATE, MODIFY_DATE, GROUP_LABEL, GROUP_NAME, CRITICAL_FLG,
        INFORMATION_NOTE, QUES_IMPORTANCE_LEVEL)
    SELECT src.AUDIT_NO || '-' || src.ATS_SEQ || '-' || tq.SEQ || '-' || :suffix, src.AUDIT_NO,
        src.AUDIT_NO || '-' || src.ATS_SEQ || '-' || :full_suffix, tq.SEQ, tq.QUES_SEQ, dtl.QA_SEQ, qa.ANSWER,
        IFNULL(dtl.CA_APPLICABLE_FLG, 'N'), IFNULL(dtl.ANS_SCORE, 0.0),
        CASE WHEN dtl.EXCL_QUES_FRM_CALC_FLG = 'Y' THEN IFNULL(tq.QUES_MAX_SCORE, 0) * 100 ELSE 0 END,
        IFNULL(dtl.EXCL_QUES_FRM_CALC_FLG, 'N'), :create_user, :modify_user, julianday('now'), julianday('now'),
        tq.GROUP_LABEL, tq.QUESTION_GROUP, IFNULL(dtl.CRITICAL_ANS_FLG, 'N'), tq.INFORMATION_NOTE,
        tq.QUES_IMPORTANCE_LEVEL
    FROM nv_audit_sections src
    JOIN nv_at_sections ats ON ats.SEQ = src.ATS_SEQ
    JOIN nv_at_sec_questions tq ON tq.ATS_SEQ = ats.SEQ
    LEFT JOIN nv_at_sec_ques_dtls dtl ON dtl.ATSQ_SEQ = tq.SEQ AND dtl.DEFAULT_ANS_FLG = 'Y'
    LEFT JOIN nv_ques_answers qa ON qa.SEQ = dtl.QA_SEQ
    WHERE src.SEQ = :section_id
        AND EXISTS (SELECT 1 FROM nv_audit_perform ap WHERE ap.AT_SEQ = ats.AT_SEQ)
        AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref tx
            WHERE tx.LINKED_ATSQ_SEQ = tq.SEQ AND tx.AT_SEQ = ats.AT_SEQ))"_s;

// Reads the template's links, so it can name child sections that the audit holds no rows for,
// unlike GET_NESTED_SECTIONS.
const QString AuditMasterSql::NESTED_SECTIONS_EXIST = uR"(SELECT sx.CHILD_ATS_SEQ AS CHILD_ATS_SEQ
    FROM nv_audit_sections aus JOIN nv_at_sec_xref sx ON sx.PARENT_ATS_SEQ = aus.ATS_SEQ
    WHERE aus.SEQ = :seq)"_s;

} // namespace qtx
