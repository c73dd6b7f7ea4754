/*
 * Holds the SQL that reads an audit's sections, questions, scores and template. Sections and
 * questions exist twice, as template rows and as the audit's own rows pointing at them, so most
 * statements join the two: answers and scores come from the audit side, order and display ids from
 * the template side. Nesting is followed in two ways, through parent keys stored in the audit rows
 * or through the template's cross-reference tables. The large question select has no WHERE of its
 * own and is completed by one of the suffixes that follow it.
 */
#include "database/AuditMasterSql.h"
#include "database/AuditSqlFragments.h"

using namespace Qt::StringLiterals;

namespace qtx {

// Section and question reads.

namespace {

// Top-level (or nested) sections of an audit with the copies of a "TABLE"
// section folded into one row carrying the first copy's key. With a single
// MIN() the engine takes the other plain columns from the row holding the
// minimum, so NA_FLG and SEC_DSP_ID are those of that first copy.
QString foldedSections(const QString &condition, bool withNaFlag)
{
    // The fragment brings its own trailing comma, so leaving it empty still gives a valid column
    // list. It goes into both halves because a UNION needs the same number of columns on each
    // side.
    const QString na = withNaFlag ? u"aus.NA_FLG AS NA_FLG, "_s : QString();
    // The null test in the first half is needed because null <> 'TABLE' is not true, and plain
    // sections would vanish without it. In the second half, copies with SEQ 10, 11 and 12 that
    // share template order and name become one row with SEQ 10. The name there comes from the
    // template, so differing names on the copies do not split the group. The closing ORDER BY
    // sorts the whole union.
    return uR"(SELECT aus.SEQ AS SEQ, %2ats.DSP_SEQ_NBR AS DSP_SEQ_NBR, aus.SECTION_NAME AS SECTION_NAME,
        ats.ATS_ATTRIBTE3 AS ATS_ATTRIBTE3, ats.SEC_DSP_ID AS SEC_DSP_ID
    FROM nv_audit_sections aus JOIN nv_at_sections ats ON ats.SEQ = aus.ATS_SEQ
    WHERE %1 AND (ats.ATS_ATTRIBTE3 IS NULL OR ats.ATS_ATTRIBTE3 <> 'TABLE')
    UNION
    SELECT MIN(aus.SEQ) AS SEQ, %2ats.DSP_SEQ_NBR AS DSP_SEQ_NBR, ats.SECTION_NAME AS SECTION_NAME,
        ats.ATS_ATTRIBTE3 AS ATS_ATTRIBTE3, ats.SEC_DSP_ID AS SEC_DSP_ID
    FROM nv_audit_sections aus JOIN nv_at_sections ats ON ats.SEQ = aus.ATS_SEQ
    WHERE %1 AND ats.ATS_ATTRIBTE3 = 'TABLE'
    GROUP BY ats.DSP_SEQ_NBR, ats.SECTION_NAME, ats.ATS_ATTRIBTE3
    ORDER BY DSP_SEQ_NBR, SEQ)"_s.arg(condition, na);
}

// Policies named by any template question that asks the same master question;
// untranslated rows only, so every policy is seen once.
QString policiesOfMasterQuestion(const QString &policyColumn)
{
    return uR"(FROM nv_policies pvw JOIN nv_at_sec_questions ptq ON ptq.%1 = pvw.POLICY_NO
        WHERE ptq.QUES_SEQ = nvsq.QUES_SEQ)"_s.arg(policyColumn);
}

} // namespace

// The placeholder name that many of these statements bind their key to; some use :param or
// :audit_no instead.
const QString AuditMasterSql::PARAMETER = u":parameter"_s;

// Needs :mod_date bound besides the key that the suffix adds. NUM_TRIGGERS counts the template's
// links for all answers of the question, while NUM_FILLED_TRIGGERS counts the children actually
// stored, so 3 and 1 can stand side by side. RECENT_POLICY is null, not 'N', when no policy
// matches, because a scalar subquery without rows gives null. The answer details are left joined:
// a question with a null QA_SEQ stays in the result with a null EXCL_QUES_FRM_CALC_FLG.
const QString AuditMasterSql::GET_QUESTIONS_FROM_SECTION
    = uR"(SELECT nvsq.SEQ AS SEQ, nvsq.ATSQ_SEQ AS ATSQ_SEQ,
        nvsq.AUS_SEQ AS AUS_SEQ, nvsq.AUDIT_NO AS AUDIT_NO, nvsq.PARENT_AUSQ_SEQ AS PARENT_AUSQ_SEQ,
        nvsq.QA_SEQ AS QA_SEQ, nvsq.QUES_SEQ AS QUES_SEQ, nvsq.ANSWER AS ANSWER, nvsq.NOTES AS NOTES,
        nvsq.CA_FLG AS CA_FLG, nvsq.CRITICAL_FLG AS CRITICAL_FLG,
        nvsq.AUSQ_ATTRIBUTE2 AS QUES_NC_LEVEL, nvsq.AUSQ_ATTRIBUTE1 AS QUES_NA,
        IFNULL(nvsq.INFORMATION_NOTE, nvtsq.INFORMATION_NOTE) AS INFORMATION_NOTE,
        dtl.EXCL_QUES_FRM_CALC_FLG AS EXCL_QUES_FRM_CALC_FLG,
        nvt.INFORMATION_NOTE_FLG AS INFORMATION_NOTE_FLG, nvt.ATTACH_PHOTO_FLG AS ATTACH_PHOTO_FLG,
        nvt.NVT_FLG3 AS NVT_FLG3,
        nvtsq.QUES_DSP_ID AS QUES_DSP_ID, nvtsq.CONTROL_QUES_FLG AS CONTROL_QUES_FLG,
        nvtsq.CONTROL_ATSQ_SEQ AS CONTROL_ATSQ_SEQ,
        nvq.QUES_CATG AS QUES_CATG, nvq.ANSWER_TYPE AS ANSWER_TYPE, nvq.SAME_FLG AS SAME_FLG,
        IFNULL(qvw.QUES_TEXT, nvq.QUES_TEXT) AS QUES_TEXT,
        nvsq.GROUP_LABEL AS DISPLAY_GROUP,
        (SELECT COUNT(*) FROM nv_atsqd_atsq_xref tx WHERE tx.ATSQ_SEQ = nvtsq.SEQ) AS NUM_TRIGGERS,
        (SELECT COUNT(*) FROM nv_audit_sec_questions ch WHERE ch.PARENT_AUSQ_SEQ = nvsq.SEQ) AS NUM_FILLED_TRIGGERS,
        (SELECT COUNT(*) FROM nv_at_sec_ques_dtls ncd
            WHERE ncd.ATSQ_SEQ = nvtsq.SEQ AND ncd.CA_APPLICABLE_FLG = 'Y') AS NC_POSSIBLE,
        (SELECT COUNT(*) )"_s
    + policiesOfMasterQuestion(u"POLICY_NO"_s) + uR"() AS POLICY_COUNT,
        (SELECT COUNT(*) )"_s
    + policiesOfMasterQuestion(u"POLICY_NO2"_s) + uR"() AS ALT_POLICY_COUNT,
        (SELECT COUNT(*) FROM nv_attachments qat
            WHERE qat.NVAT_ATTRIBUTE2 = 'QUESTION' AND qat.NVAT_ATTRIBUTE3 = nvsq.SEQ) AS ATTACH_COUNT,
        (SELECT CASE WHEN pvw.MODIFY_DATE >= :mod_date OR pvw.CREATE_DATE >= :mod_date THEN 'Y' ELSE 'N' END )"_s
    + policiesOfMasterQuestion(u"POLICY_NO"_s) + uR"( LIMIT 1) AS RECENT_POLICY,
        (SELECT COUNT(*) FROM nv_predef_note_master pnm
            WHERE pnm.BU_CODE = nvq.BU_CODE
            AND EXISTS (SELECT 1 FROM nv_ques_notes qn WHERE qn.QUES_SEQ = nvq.SEQ AND qn.PN_CODE = pnm.CODE))
            AS PREDEF_COUNT
    FROM nv_audit_sec_questions nvsq
    JOIN nv_at_sec_questions nvtsq ON nvtsq.SEQ = nvsq.ATSQ_SEQ
    JOIN nv_at_sections nvts ON nvts.SEQ = nvtsq.ATS_SEQ
    JOIN nv_audit_templates nvt ON nvt.SEQ = nvts.AT_SEQ
    JOIN nv_questions nvq ON nvq.SEQ = nvsq.QUES_SEQ
    JOIN nv_audits nva ON nva.AUDIT_NO = nvsq.AUDIT_NO
    JOIN customers cus ON cus.CODE = nva.FACILITY_CODE
    LEFT JOIN nv_questions_tl qvw ON qvw.SEQ = nvsq.QUES_SEQ AND qvw.LOCALE IN )"_s
    + AuditSqlFragments::translationLocales(u"cus"_s) + uR"(
    LEFT JOIN nv_at_sec_ques_dtls dtl ON dtl.ATSQ_SEQ = nvsq.ATSQ_SEQ AND dtl.QA_SEQ = nvsq.QA_SEQ)"_s;

// The suffixes begin with a space so they can be appended directly to GET_QUESTIONS_FROM_SECTION.
// This one leaves out triggered questions, which carry a parent key.
const QString AuditMasterSql::SQL_SECTION_WHERE
    = u" WHERE nvsq.PARENT_AUSQ_SEQ IS NULL AND nvsq.AUS_SEQ = :parameter ORDER BY nvtsq.DSP_SEQ_NBR ASC"_s;
// Without the parent test, triggered questions of the section are returned among the others,
// placed by their template order.
const QString AuditMasterSql::SQL_SECTION_WHERE_INCLUSIVE
    = u" WHERE nvsq.AUS_SEQ = :parameter ORDER BY nvtsq.DSP_SEQ_NBR ASC"_s;
const QString AuditMasterSql::SQL_QUESTION_WHERE
    = u" WHERE nvsq.SEQ = :parameter ORDER BY nvtsq.DSP_SEQ_NBR ASC"_s;
// Gives direct children only; deeper levels need another run with each child's SEQ.
const QString AuditMasterSql::SQL_QUESTION_TRIGGER
    = u" WHERE nvsq.PARENT_AUSQ_SEQ = :parameter ORDER BY nvtsq.DSP_SEQ_NBR ASC"_s;

// NA_FLG comes second in this result and is absent from the nested variant, so the later columns
// differ in position between the two; read them by name.
const QString AuditMasterSql::QUERY_INITIALIZE
    = foldedSections(u"aus.AUDIT_NO = :parameter AND aus.PARENT_AUS_SEQ IS NULL"_s, true);
const QString AuditMasterSql::QUERY_SECTIONS_FROM_SECTION
    = foldedSections(u"aus.PARENT_AUS_SEQ = :parameter"_s, false);

// NUM_TRIGGERS here counts links of the chosen answer only, unlike the column of that name in
// GET_QUESTIONS_FROM_SECTION. A null QA_SEQ therefore gives 0.
const QString AuditMasterSql::QUERY_QUESTIONS_FROM_SECTION
    = uR"(SELECT nvsq.SEQ AS SEQ, nvsq.ANSWER AS ANSWER,
        nvsq.CA_FLG AS CA_FLG, nvsq.CRITICAL_FLG AS CRITICAL_FLG, nvtsq.QUES_DSP_ID AS QUES_DSP_ID,
        IFNULL(qvw.QUES_TEXT, nvq.QUES_TEXT) AS QUES_TEXT, dtl.EXCL_QUES_FRM_CALC_FLG AS EXCL_QUES_FRM_CALC_FLG,
        nvsq.AUSQ_ATTRIBUTE2 AS NC_LEVEL,
        (SELECT COUNT(*) FROM nv_atsqd_atsq_xref tx
            WHERE tx.ATSQ_SEQ = nvsq.ATSQ_SEQ AND tx.QA_SEQ = nvsq.QA_SEQ) AS NUM_TRIGGERS
    FROM nv_audit_sec_questions nvsq
    JOIN nv_at_sec_questions nvtsq ON nvtsq.SEQ = nvsq.ATSQ_SEQ
    JOIN nv_questions nvq ON nvq.SEQ = nvsq.QUES_SEQ
    JOIN nv_audits nva ON nva.AUDIT_NO = nvsq.AUDIT_NO)"_s
    + AuditSqlFragments::customerThroughFacility(u"nva"_s) + uR"(
    LEFT JOIN nv_questions_tl qvw ON qvw.SEQ = nvsq.QUES_SEQ AND qvw.LOCALE IN )"_s
    + AuditSqlFragments::translationLocales(u"cus"_s) + uR"(
    LEFT JOIN nv_at_sec_ques_dtls dtl ON dtl.ATSQ_SEQ = nvsq.ATSQ_SEQ AND dtl.QA_SEQ = nvsq.QA_SEQ
    WHERE nvsq.AUS_SEQ = :parameter AND nvsq.PARENT_AUSQ_SEQ IS NULL
    ORDER BY nvtsq.DSP_SEQ_NBR ASC)"_s;

// The key is bound as :param, not :parameter. A root is a section whose template row is no one's
// child in nv_at_sec_xref, not one with an empty parent key. Dividing by 100.0 forces a fractional
// result: a stored 8550 becomes 85.5, where integer division by 100 would give 85.
const QString AuditMasterSql::GET_SECTIONS_FROM_ROOT
    = uR"(SELECT aus.SEQ AS SEQ, aus.SECTION_NAME AS SECTION_NAME,
        aus.SEC_FINAL_SCORE AS SEC_FINAL_SCORE, ats.SEC_DSP_ID AS SEC_DSP_ID,
        ats.SCORE_APPLICABLE_FLG AS SCORE_APPLICABLE_FLG, aus.SCORE AS SCORE,
        aus.MAX_SECTION_SCORE / 100.0 AS MAX_SECTION_SCORE, aus.SEC_RESULT AS SEC_RESULT,
        aus.SEC_DEDUCTION AS SEC_DEDUCTION
    FROM nv_audit_sections aus JOIN nv_at_sections ats ON ats.SEQ = aus.ATS_SEQ
    WHERE aus.AUDIT_NO = :param
        AND NOT EXISTS (SELECT 1 FROM nv_at_sec_xref sx WHERE sx.CHILD_ATS_SEQ = aus.ATS_SEQ)
    ORDER BY ats.DSP_SEQ_NBR ASC)"_s;

// Children are found through the template link, and the match on AUDIT_NO keeps out the same
// template section in other audits. No order is set, so callers cannot rely on one.
const QString AuditMasterSql::GET_SECTIONS_FROM_SECTION = uR"(SELECT child.SEQ AS SEQ,
        child.SECTION_NAME AS SECTION_NAME, child.SEC_FINAL_SCORE AS SEC_FINAL_SCORE,
        cats.SCORE_APPLICABLE_FLG AS SCORE_APPLICABLE_FLG, cats.SEC_DSP_ID AS SEC_DSP_ID
    FROM nv_audit_sections par
    JOIN nv_at_sec_xref sx ON sx.PARENT_ATS_SEQ = par.ATS_SEQ
    JOIN nv_audit_sections child ON child.ATS_SEQ = sx.CHILD_ATS_SEQ AND child.AUDIT_NO = par.AUDIT_NO
    JOIN nv_at_sections cats ON cats.SEQ = child.ATS_SEQ
    WHERE par.SEQ = :parameter)"_s;

// Follows the template links of the source question's stored answer to rows of the same audit,
// whereas SQL_QUESTION_TRIGGER follows the stored parent key. If QA_SEQ is null, nothing is
// returned. The SEQ in the ORDER BY settles ties between rows sharing a template position.
const QString AuditMasterSql::GET_TRIGGER_QUESTIONS = uR"(SELECT trg.SEQ AS SEQ, trg.ANSWER AS ANSWER,
        trg.SCORE AS SCORE, ttq.QUES_MAX_SCORE AS QUES_MAX_SCORE, trg.CA_FLG AS CA_FLG,
        trg.CRITICAL_FLG AS CRITICAL_FLG, trg.AUSQ_ATTRIBUTE2 AS AUSQ_ATTRIBUTE2,
        (SELECT COUNT(*) FROM nv_atsqd_atsq_xref tx2
            WHERE tx2.ATSQ_SEQ = trg.ATSQ_SEQ AND tx2.QA_SEQ = trg.QA_SEQ) AS NUM_TRIGGERS
    FROM nv_audit_sec_questions src
    JOIN nv_atsqd_atsq_xref tx ON tx.ATSQ_SEQ = src.ATSQ_SEQ AND tx.QA_SEQ = src.QA_SEQ
    JOIN nv_audit_sec_questions trg ON trg.ATSQ_SEQ = tx.LINKED_ATSQ_SEQ AND trg.AUDIT_NO = src.AUDIT_NO
    JOIN nv_at_sec_questions ttq ON ttq.SEQ = trg.ATSQ_SEQ
    WHERE src.SEQ = :parameter
    ORDER BY ttq.DSP_SEQ_NBR, trg.SEQ)"_s;

// Only the maximum is scaled down by 100; SCORE, FINAL_SCORE and the deduction come back as
// stored.
const QString AuditMasterSql::GET_AUDIT_SCORE = uR"(SELECT SCORE, FINAL_SCORE, AUDIT_RESULT,
        MAX_AUDIT_SCORE / 100.0 AS MAX_AUDIT_SCORE, AUDIT_DEDUCTION
    FROM nv_audit_perform WHERE AUDIT_NO = :parameter)"_s;

const QString AuditMasterSql::QUERY_SECTION_OPTIONS = uR"(SELECT ats.REPEATED_FLG AS REPEATED_FLG,
        ats.NA_ALLOWED_FLG AS NA_ALLOWED_FLG
    FROM nv_audit_sections aus JOIN nv_at_sections ats ON ats.SEQ = aus.ATS_SEQ
    WHERE aus.SEQ = :parameter)"_s;

// A section without a parent link in the template gives no row at all, which callers must tell
// apart from a parent whose NA_FLG is 'N'.
const QString AuditMasterSql::QUERY_SECTION_PARENT_NA = uR"(SELECT par.SEQ AS SEQ, par.NA_FLG AS NA_FLG
    FROM nv_audit_sections cur
    JOIN nv_at_sec_xref sx ON sx.CHILD_ATS_SEQ = cur.ATS_SEQ
    JOIN nv_audit_sections par ON par.ATS_SEQ = sx.PARENT_ATS_SEQ AND par.AUDIT_NO = cur.AUDIT_NO
    WHERE cur.SEQ = :parameter)"_s;

// Several templates can share an audit type; the one with the latest EFF_DATE is taken. Null dates
// sort last in this descending order, so they win only when no template of the type has a date.
const QString AuditMasterSql::QUERY_TEMPLATE = uR"(SELECT tpl.SEQ AS SEQ, tpl.AUDIT_TYPE AS AUDIT_TYPE
    FROM nv_audit_templates tpl JOIN nv_audits nva ON nva.AUDIT_TYPE = tpl.AUDIT_TYPE
    WHERE nva.AUDIT_NO = :audit_no
    ORDER BY tpl.EFF_DATE DESC LIMIT 1)"_s;

const QString AuditMasterSql::SQL_GET_USER
    = u"SELECT username, pin, last_sync_date, sync_code, sync_url FROM users LIMIT 1"_s;

} // namespace qtx
