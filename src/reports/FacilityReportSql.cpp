/*
 * Holds the SQL text that the facility reports run, with the values bound by name and each column
 * given the alias under which the report code reads it. Renaming an alias therefore breaks its
 * reader without a compile error. The statements form a chain by key: SEQ from
 * GET_REPORTS_SECTIONS is bound as :aus_seq in GET_QUESTIONS, and SEQ from there as :ausq_seq in
 * GET_PREDEF_NOTES.
 */
#include "reports/FacilityReportSql.h"

using namespace Qt::StringLiterals;

namespace qtx {

const QString FacilityReportSql::GET_AUDIT_TYPE_INFO = uR"(
SELECT a.AUDIT_TYPE AS AUDIT_TYPE, m.DESCR AS DESCR
FROM nv_audits a
JOIN nv_audit_type_master m ON m.AUDIT_TYPE = a.AUDIT_TYPE
WHERE a.AUDIT_NO = :audit_no
LIMIT 1)"_s;

// customers is joined twice, once as co for the company and once as fc for the facility. Both
// joins and the one to nv_facility are required, so an audit lacking one of them gives no row at
// all, while a missing auditor, contact or state only leaves its own column unfilled. Without a
// contact PRIMARY_CONTACT is a single space, not null. LIMIT 1 keeps one row when several contacts
// carry the primary flag.
const QString FacilityReportSql::GET_AUDIT_INFORMATION = uR"(
SELECT co.NAME AS NAME,
       a.FACILITY_CODE AS FACILITY_CODE,
       fc.NAME AS FAC_NAME,
       COALESCE(ca.FIRST_NAME, '') || ' ' || COALESCE(ca.LAST_NAME, '') AS PRIMARY_CONTACT,
       f.ADDRESS_LINE1 AS ADDRESS_LINE1,
       f.ADDRESS_LINE2 AS ADDRESS_LINE2,
       f.ADDRESS_LINE3 AS ADDRESS_LINE3,
       f.CITY AS FACILITY_CITY,
       st.NAME AS FACILITY_STATE,
       f.PRIM_PH AS FACILITY_PHONE,
       f.POSTAL_CODE AS FACILITY_ZIP,
       f.FAX AS FACILITY_FAX,
       f.CONTACT_EMAIL_ADDRESS AS FACILITY_EMAIL,
       a.AUDIT_NO AS AUDIT_NUMBER,
       e.NAME AS AUDITOR
FROM nv_audits a
JOIN customers co ON co.CODE = a.CO_CODE
JOIN customers fc ON fc.CODE = a.FACILITY_CODE
JOIN nv_facility f ON f.CUS_CODE = a.FACILITY_CODE
LEFT JOIN employees e ON e.EMP_NO = a.AUDITOR_EMP_NO
LEFT JOIN nv_contact_address ca ON ca.CUSPX_SEQ = co.SEQ AND ca.PRIMARY_FLG = 'Y'
LEFT JOIN states st ON st.CODE = f.STATE_CODE
WHERE a.AUDIT_NO = :audit_no
LIMIT 1)"_s;

// The maximum is stored in hundredths; dividing by a real keeps 2550 as 25.5.
const QString FacilityReportSql::GET_BRAND_RESULT_SCORE = uR"(
SELECT COALESCE(tl.SECTION_NAME, s.SECTION_NAME) AS summ_section_name,
       s.SCORE AS sec_score,
       s.MAX_SECTION_SCORE / 100.0 AS sec_max,
       s.SEC_RESULT AS SEC_RESULT,
       s.SEC_FINAL_SCORE AS SEC_FINAL_SCOREA,
       t.SEC_DSP_ID AS SEC_DSP_ID,
       (SELECT COUNT(*) FROM nv_audit_sec_questions q
        WHERE q.AUS_SEQ = s.SEQ AND q.CA_FLG = 'Y' AND q.AUSQ_ATTRIBUTE2 = '1') AS NC_LEVEL1,
       (SELECT COUNT(*) FROM nv_audit_sec_questions q
        WHERE q.AUS_SEQ = s.SEQ AND q.CA_FLG = 'Y' AND q.AUSQ_ATTRIBUTE2 = '2') AS NC_LEVEL2,
       (SELECT COUNT(*) FROM nv_audit_sec_questions q
        WHERE q.AUS_SEQ = s.SEQ AND q.CRITICAL_FLG = 'Y') AS NC_CRITICAL
FROM nv_audit_sections s
JOIN nv_at_sections t ON t.SEQ = s.ATS_SEQ AND t.SCORE_APPLICABLE_FLG = 'Y'
LEFT JOIN nv_at_sections_tl tl ON tl.SEQ = t.SEQ AND tl.LOCALE = :locale
WHERE s.AUDIT_NO = :audit_no
ORDER BY t.DSP_SEQ_NBR, s.SEQ)"_s;

// Copied from the constant above, so it has to stay below it: within one source file such objects
// are initialised in the order they are defined, and an earlier position would copy a string not
// yet built.
const QString FacilityReportSql::GET_SECTION_CATEGORY_RESULT_SCORE = GET_BRAND_RESULT_SCORE;

// Both are stored in hundredths; a real divisor keeps a maximum of 1250 from
// being cut to 12 before it is rounded.
const QString FacilityReportSql::GET_AUDIT_OVERALL_SCORE = uR"(
SELECT SCORE AS SCORE,
       round(FINAL_SCORE / 100.00) AS FINAL_SCORE,
       AUDIT_RESULT AS AUDIT_RESULT,
       round(MAX_AUDIT_SCORE / 100.0) AS MAX_AUDIT_SCORE
FROM nv_audit_perform
WHERE AUDIT_NO = :audit_no)"_s;

// There is no filter on SCORE_APPLICABLE_FLG here, unlike in the section score statement, so
// sections without a score still reach the detail tables. SEQ breaks ties between equal
// DSP_SEQ_NBR values and keeps the order stable.
const QString FacilityReportSql::GET_REPORTS_SECTIONS = uR"(
SELECT s.SEQ AS SEQ,
       s.SECTION_NAME AS SECTION_NAME,
       (SELECT COUNT(*) FROM nv_audit_sec_questions q WHERE q.AUS_SEQ = s.SEQ) AS CA_COUNT
FROM nv_audit_sections s
JOIN nv_at_sections t ON t.SEQ = s.ATS_SEQ
WHERE s.AUDIT_NO = :audit_no
ORDER BY t.DSP_SEQ_NBR, s.SEQ)"_s;

// Question text and number come from required joins, so a row without its master or template
// question is not returned.
const QString FacilityReportSql::GET_QUESTIONS = uR"(
SELECT q.SEQ AS SEQ,
       m.QUES_TEXT AS QUES_TEXT,
       q.NOTES AS QUES_NOTES,
       tq.QUES_DSP_ID AS QUES_NUMBER,
       q.ANSWER AS QUES_ANSWER
FROM nv_audit_sec_questions q
JOIN nv_questions m ON m.SEQ = q.QUES_SEQ
JOIN nv_at_sec_questions tq ON tq.SEQ = q.ATSQ_SEQ
WHERE q.AUS_SEQ = :aus_seq
ORDER BY tq.DSP_SEQ_NBR, q.SEQ)"_s;

// The master's key is the code with its business unit: a code alone would
// double a note that two units share and print the other unit's text.
const QString FacilityReportSql::GET_PREDEF_NOTES = uR"(
SELECT COALESCE(pm.NOTE_TEXT, '') || ' ' || COALESCE(n.ADDL_NOTES, '') AS PREDEF
FROM nv_audit_qdtl_adnl_note n
JOIN nv_predef_note_master pm ON pm.CODE = n.PN_CODE AND pm.BU_CODE = n.PN_BU_CODE
LEFT JOIN nv_audit_sec_questions q ON q.SEQ = n.AUSQ_SEQ
WHERE n.AUSQ_SEQ = :ausq_seq
ORDER BY COALESCE((SELECT MIN(qn.DSP_SEQ_NBR) FROM nv_ques_notes qn
                   WHERE qn.QUES_SEQ = q.QUES_SEQ AND qn.PN_CODE = n.PN_CODE
                     AND (qn.PN_BU_CODE IS NULL OR qn.PN_BU_CODE = n.PN_BU_CODE)), 1e18),
         n.PN_BU_CODE, n.PN_CODE)"_s;

} // namespace qtx
