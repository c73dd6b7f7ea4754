#include "database/AuditMasterSql.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// Texts of an audit follow the language of its facility customer: the
// translation row of the item whose LOCALE is one of the locales the customer's
// language type names. A NULL language type names none, so the table's own text
// is shown.
//
// The translation views ("_vw") are the untranslated table (LOCALE NULL) and its
// "_tl" table of translations put together. These reads join the "_tl" table,
// and count untranslated items in the table itself: the same rows the views
// give, found through the tables' keys. Joined as a view, the whole view would
// be built on every read, so a question list would take time in proportion to
// every question and translation on the device.
QString translationLocales(const QString &customerAlias)
{
    return uR"((SELECT lrc.RV_ABBREVIATION FROM norvan_ref_codes lrc
        WHERE lrc.RV_DOMAIN = 'LANGUAGE TYPE' AND lrc.RV_LOW_VALUE = %1.LANGUAGE_TYPE))"_s.arg(customerAlias);
}

// The facility customer reached through nv_facility, as a required join.
QString customerThroughFacility(const QString &auditAlias)
{
    return uR"( JOIN nv_facility fac ON fac.CUS_CODE = %1.FACILITY_CODE
    JOIN customers cus ON cus.SEQ = fac.CUS_SEQ)"_s.arg(auditAlias);
}

// The label of an attachment type: its meaning in whichever reference domain
// lists the code first.
QString attachmentTypeLabel()
{
    return uR"((SELECT arc.RV_MEANING FROM norvan_ref_codes arc
        WHERE arc.RV_LOW_VALUE = att.ATTACHMENT_TYPE LIMIT 1) AS RV_MEANING)"_s;
}

QString scopedAttachments(const QString &columns)
{
    return u"SELECT "_s + columns
        + u" FROM nv_attachments att WHERE att.NVAT_ATTRIBUTE3 = :seq AND att.NVAT_ATTRIBUTE2 = :mode"_s;
}

// Top-level (or nested) sections of an audit with the copies of a "TABLE"
// section folded into one row carrying the first copy's key. With a single
// MIN() the engine takes the other plain columns from the row holding the
// minimum, so NA_FLG and SEC_DSP_ID are those of that first copy.
QString foldedSections(const QString &condition, bool withNaFlag)
{
    const QString na = withNaFlag ? u"aus.NA_FLG AS NA_FLG, "_s : QString();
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

enum class ReviewCount { ChosenAnswerTriggers, StoredChildren };

// The review's question-list family: one select, differing in the questions
// chosen, one filter and what NUM_TRIGGERS counts.
QString reviewQuestions(const QString &selection, const QString &filter, ReviewCount count)
{
    const QString triggers = count == ReviewCount::ChosenAnswerTriggers
        ? u"(SELECT COUNT(*) FROM nv_atsqd_atsq_xref x WHERE x.ATSQ_SEQ = nvtsq.SEQ AND x.QA_SEQ = nvsq.QA_SEQ)"_s
        : u"(SELECT COUNT(*) FROM nv_audit_sec_questions ch WHERE ch.PARENT_AUSQ_SEQ = nvsq.SEQ)"_s;
    const QString hideColor = count == ReviewCount::StoredChildren ? u", 'Y' AS HIDE_COLOR"_s : QString();
    return uR"(SELECT nvsq.SEQ AS SEQ, IFNULL(nvsq.INFORMATION_NOTE, nvtsq.INFORMATION_NOTE) AS INFORMATION_NOTE,
        nvsq.CA_FLG AS CA_FLG, nvsq.CRITICAL_FLG AS CRITICAL_FLG, nvsq.NOTES AS NOTES, nvsq.ANSWER AS ANSWER,
        nvsq.SCORE || '/' || nvtsq.QUES_MAX_SCORE AS SCORE,
        IFNULL(qvw.QUES_TEXT, nvq.QUES_TEXT) AS QUES_TEXT, nvtsq.QUES_DSP_ID AS QUES_DSP_ID,
        %1 AS NUM_TRIGGERS,
        (SELECT COUNT(*) FROM nv_audit_qdtl_adnl_note pn WHERE pn.AUSQ_SEQ = nvsq.SEQ) AS PREDEF_COUNT%2
    FROM nv_audit_sec_questions nvsq
    JOIN nv_at_sec_questions nvtsq ON nvtsq.SEQ = nvsq.ATSQ_SEQ
    JOIN nv_questions nvq ON nvq.SEQ = nvsq.QUES_SEQ
    JOIN nv_audits nva ON nva.AUDIT_NO = nvsq.AUDIT_NO)"_s.arg(triggers, hideColor)
        + customerThroughFacility(u"nva"_s) + uR"(
    LEFT JOIN nv_questions_tl qvw ON qvw.SEQ = nvq.SEQ AND cus.LANGUAGE_TYPE IS NOT NULL
        AND qvw.LOCALE IN )"_s
        + translationLocales(u"cus"_s) + u"\n    WHERE "_s + selection + filter
        + u"\n    ORDER BY nvtsq.DSP_SEQ_NBR ASC"_s;
}

const QString reviewSectionQuestions = uR"(nvsq.AUS_SEQ = :parameter
        AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref tx WHERE tx.LINKED_ATSQ_SEQ = nvsq.ATSQ_SEQ))"_s;
const QString reviewChildQuestions = u"nvsq.PARENT_AUSQ_SEQ = :parameter"_s;
const QString unansweredFilter = u" AND nvsq.ANSWER IS NULL"_s;
const QString nonConformanceFilter = u" AND nvsq.CA_FLG = 'Y'"_s;

QString reportsOfAudit(const QString &reportType)
{
    return uR"(SELECT rep.SEQ AS SEQ FROM nv_reports rep
    JOIN nv_audits nva ON nva.AUDIT_TYPE = rep.AUDIT_TYPE
    JOIN nv_facility fac ON fac.CUS_CODE = nva.FACILITY_CODE AND fac.CUS_SEQ = rep.FACILITY_NO
    WHERE nva.AUDIT_NO = :audit_no AND rep.REPORT_TYPE = '%1'
    ORDER BY rep.CREATE_DATE DESC LIMIT 3)"_s.arg(reportType);
}

QString miscAttachments(const QString &objectType, const QString &objectRefCondition)
{
    return uR"(SELECT att.ID AS SEQ, att.ATTACHMENT_NAME AS NAME, att.DESCRIPTION AS DESCRIPTION, 'ATTACHMENT' AS TYPE
    FROM nv_attachments att WHERE att.OBJECT_TYPE = '%1' AND att.OBJECT_REF %2)"_s.arg(
        objectType, objectRefCondition);
}

QString firstAuditOfVisit(const QString &column)
{
    return u"(SELECT va.%1 FROM nv_audits va WHERE va.VISIT_NO = :visit_no LIMIT 1)"_s.arg(column);
}

QString facilityText(const QString &column, const QString &parameter)
{
    return uR"(UPDATE nv_facility SET %1 = %2, MODIFY_USER = :user, MODIFY_DATE = :now, MODIFY_FLG = 'Y'
    WHERE CUS_CODE = :code)"_s.arg(column, parameter);
}

QString auditsWithFacility(const QString &condition)
{
    return uR"(SELECT nva.*, fac.* FROM nv_audits nva JOIN nv_facility fac ON fac.CUS_CODE = nva.FACILITY_CODE
    WHERE %1)"_s.arg(condition);
}

QString distinctAuditValues(const QString &column)
{
    return uR"(SELECT DISTINCT %1 AS label FROM nv_audits WHERE AUDIT_TYPE = :type AND %1 IS NOT NULL)"_s.arg(
        column);
}

QString visitAuditsExist(const QString &condition)
{
    return u"EXISTS (SELECT 1 FROM nv_audits fa WHERE fa.VISIT_NO = nvv.VISIT_NO AND fa.%1)"_s.arg(condition);
}

} // namespace

// ---- Section and question reads -------------------------------------------

const QString AuditMasterSql::PARAMETER = u":parameter"_s;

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
    + translationLocales(u"cus"_s) + uR"(
    LEFT JOIN nv_at_sec_ques_dtls dtl ON dtl.ATSQ_SEQ = nvsq.ATSQ_SEQ AND dtl.QA_SEQ = nvsq.QA_SEQ)"_s;

const QString AuditMasterSql::SQL_SECTION_WHERE
    = u" WHERE nvsq.PARENT_AUSQ_SEQ IS NULL AND nvsq.AUS_SEQ = :parameter ORDER BY nvtsq.DSP_SEQ_NBR ASC"_s;
const QString AuditMasterSql::SQL_SECTION_WHERE_INCLUSIVE
    = u" WHERE nvsq.AUS_SEQ = :parameter ORDER BY nvtsq.DSP_SEQ_NBR ASC"_s;
const QString AuditMasterSql::SQL_QUESTION_WHERE
    = u" WHERE nvsq.SEQ = :parameter ORDER BY nvtsq.DSP_SEQ_NBR ASC"_s;
const QString AuditMasterSql::SQL_QUESTION_TRIGGER
    = u" WHERE nvsq.PARENT_AUSQ_SEQ = :parameter ORDER BY nvtsq.DSP_SEQ_NBR ASC"_s;

const QString AuditMasterSql::QUERY_INITIALIZE
    = foldedSections(u"aus.AUDIT_NO = :parameter AND aus.PARENT_AUS_SEQ IS NULL"_s, true);
const QString AuditMasterSql::QUERY_SECTIONS_FROM_SECTION
    = foldedSections(u"aus.PARENT_AUS_SEQ = :parameter"_s, false);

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
    + customerThroughFacility(u"nva"_s) + uR"(
    LEFT JOIN nv_questions_tl qvw ON qvw.SEQ = nvsq.QUES_SEQ AND qvw.LOCALE IN )"_s
    + translationLocales(u"cus"_s) + uR"(
    LEFT JOIN nv_at_sec_ques_dtls dtl ON dtl.ATSQ_SEQ = nvsq.ATSQ_SEQ AND dtl.QA_SEQ = nvsq.QA_SEQ
    WHERE nvsq.AUS_SEQ = :parameter AND nvsq.PARENT_AUSQ_SEQ IS NULL
    ORDER BY nvtsq.DSP_SEQ_NBR ASC)"_s;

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

const QString AuditMasterSql::GET_SECTIONS_FROM_SECTION = uR"(SELECT child.SEQ AS SEQ,
        child.SECTION_NAME AS SECTION_NAME, child.SEC_FINAL_SCORE AS SEC_FINAL_SCORE,
        cats.SCORE_APPLICABLE_FLG AS SCORE_APPLICABLE_FLG, cats.SEC_DSP_ID AS SEC_DSP_ID
    FROM nv_audit_sections par
    JOIN nv_at_sec_xref sx ON sx.PARENT_ATS_SEQ = par.ATS_SEQ
    JOIN nv_audit_sections child ON child.ATS_SEQ = sx.CHILD_ATS_SEQ AND child.AUDIT_NO = par.AUDIT_NO
    JOIN nv_at_sections cats ON cats.SEQ = child.ATS_SEQ
    WHERE par.SEQ = :parameter)"_s;

const QString AuditMasterSql::GET_TRIGGER_QUESTIONS = uR"(SELECT trg.SEQ AS SEQ, trg.ANSWER AS ANSWER,
        trg.SCORE AS SCORE, ttq.QUES_MAX_SCORE AS QUES_MAX_SCORE,
        (SELECT COUNT(*) FROM nv_atsqd_atsq_xref tx2
            WHERE tx2.ATSQ_SEQ = trg.ATSQ_SEQ AND tx2.QA_SEQ = trg.QA_SEQ) AS NUM_TRIGGERS
    FROM nv_audit_sec_questions src
    JOIN nv_atsqd_atsq_xref tx ON tx.ATSQ_SEQ = src.ATSQ_SEQ AND tx.QA_SEQ = src.QA_SEQ
    JOIN nv_audit_sec_questions trg ON trg.ATSQ_SEQ = tx.LINKED_ATSQ_SEQ AND trg.AUDIT_NO = src.AUDIT_NO
    JOIN nv_at_sec_questions ttq ON ttq.SEQ = trg.ATSQ_SEQ
    WHERE src.SEQ = :parameter)"_s;

const QString AuditMasterSql::GET_AUDIT_SCORE = uR"(SELECT SCORE, FINAL_SCORE, AUDIT_RESULT,
        MAX_AUDIT_SCORE / 100.0 AS MAX_AUDIT_SCORE, AUDIT_DEDUCTION
    FROM nv_audit_perform WHERE AUDIT_NO = :parameter)"_s;

const QString AuditMasterSql::QUERY_SECTION_OPTIONS = uR"(SELECT ats.REPEATED_FLG AS REPEATED_FLG,
        ats.NA_ALLOWED_FLG AS NA_ALLOWED_FLG
    FROM nv_audit_sections aus JOIN nv_at_sections ats ON ats.SEQ = aus.ATS_SEQ
    WHERE aus.SEQ = :parameter)"_s;

const QString AuditMasterSql::QUERY_SECTION_PARENT_NA = uR"(SELECT par.SEQ AS SEQ, par.NA_FLG AS NA_FLG
    FROM nv_audit_sections cur
    JOIN nv_at_sec_xref sx ON sx.CHILD_ATS_SEQ = cur.ATS_SEQ
    JOIN nv_audit_sections par ON par.ATS_SEQ = sx.PARENT_ATS_SEQ AND par.AUDIT_NO = cur.AUDIT_NO
    WHERE cur.SEQ = :parameter)"_s;

const QString AuditMasterSql::QUERY_TEMPLATE = uR"(SELECT tpl.SEQ AS SEQ, tpl.AUDIT_TYPE AS AUDIT_TYPE
    FROM nv_audit_templates tpl JOIN nv_audits nva ON nva.AUDIT_TYPE = tpl.AUDIT_TYPE
    WHERE nva.AUDIT_NO = :audit_no
    ORDER BY tpl.EFF_DATE DESC LIMIT 1)"_s;

const QString AuditMasterSql::SQL_GET_USER
    = u"SELECT username, pin, last_sync_date, sync_code, sync_url FROM users LIMIT 1"_s;

// ---- Answer options, policies, predefined notes and attachments -------------

const QString AuditMasterSql::QUERY_ANSWER_OPTIONS = uR"(SELECT qa.SEQ AS SEQ,
        IFNULL(qavw.ANSWER, qa.ANSWER) AS ANSWER, qa.ANSWER AS RAW_ANSWER,
        dtl.CA_APPLICABLE_FLG AS CA_APPLICABLE_FLG, dtl.CRITICAL_ANS_FLG AS CRITICAL_ANS_FLG,
        dtl.ATSQD_ATTRIBUTE1 AS CA_LEVEL, dtl.EXCL_QUES_FRM_CALC_FLG AS QUES_NA
    FROM nv_audit_sec_questions nvsq
    JOIN nv_audits nva ON nva.AUDIT_NO = nvsq.AUDIT_NO)"_s
    + customerThroughFacility(u"nva"_s) + uR"(
    JOIN nv_ques_answers qa ON qa.QUES_SEQ = nvsq.QUES_SEQ AND qa.QUES_SEQ = :seq
    JOIN nv_at_sec_ques_dtls dtl ON dtl.QA_SEQ = qa.SEQ AND dtl.ATSQ_SEQ = nvsq.ATSQ_SEQ
    LEFT JOIN nv_ques_answers_tl qavw ON qavw.SEQ = qa.SEQ AND qavw.LOCALE IN )"_s
    + translationLocales(u"cus"_s) + uR"(
    WHERE nvsq.SEQ = :oasq_seq
    ORDER BY qa.DSP_SEQ_NBR ASC)"_s;

const QString AuditMasterSql::GET_QUESTION_DETAILS = uR"(SELECT dtl.ANS_SCORE AS ANS_SCORE,
        dtl.CA_APPLICABLE_FLG AS CA_APPLICABLE_FLG, dtl.CRITICAL_ANS_FLG AS CRITICAL_ANS_FLG,
        dtl.ATSQD_ATTRIBUTE1 AS CA_LEVEL, dtl.EXCL_QUES_FRM_CALC_FLG AS EXCL_QUES_FRM_CALC_FLG,
        dtl.QA_SEQ AS QA_SEQ,
        (SELECT COUNT(*) FROM nv_atsqd_atsq_xref tx
            WHERE tx.ATSQ_SEQ = dtl.ATSQ_SEQ AND tx.QA_SEQ = :qa_seq) AS FILLED_TRIGGERS
    FROM nv_at_sec_ques_dtls dtl JOIN nv_audit_sec_questions nvsq ON nvsq.ATSQ_SEQ = dtl.ATSQ_SEQ
    WHERE dtl.QA_SEQ = :qa_seq AND nvsq.SEQ = :seq)"_s;

const QString AuditMasterSql::QUERY_POLICIES = uR"(SELECT pol.POLICY_NO AS POLICY_NO,
        pol.POLICY_NAME AS POLICY_NAME, IFNULL(pvw.POLICY_TEXT, pol.POLICY_TEXT) AS POLICY_TEXT
    FROM nv_audit_sec_questions nvsq
    JOIN nv_at_sec_questions nvtsq ON nvtsq.SEQ = nvsq.ATSQ_SEQ
    JOIN nv_policies pol ON pol.POLICY_NO = nvtsq.POLICY_NO
    JOIN nv_audits nva ON nva.AUDIT_NO = nvsq.AUDIT_NO)"_s
    + customerThroughFacility(u"nva"_s) + uR"(
    LEFT JOIN nv_policies_tl pvw ON pvw.POLICY_NO = pol.POLICY_NO AND pvw.LOCALE IN )"_s
    + translationLocales(u"cus"_s) + uR"(
    WHERE nvsq.SEQ = :question_id)"_s;

const QString AuditMasterSql::QUERY_PREDEFINED_NOTES
    = uR"(SELECT IFNULL(pnvw.NOTE_TEXT, pnm.NOTE_TEXT) AS NOTE_TEXT,
        pnm.BU_CODE AS BU_CODE, pnm.CODE AS CODE, sel.ADDL_NOTES AS ADDL_NOTES, sel.AUSQ_SEQ AS AUSQ_SEQ
    FROM nv_audit_sec_questions nvsq
    JOIN nv_questions nvq ON nvq.SEQ = nvsq.QUES_SEQ
    JOIN nv_ques_notes qn ON qn.QUES_SEQ = nvq.SEQ
    JOIN nv_predef_note_master pnm ON pnm.BU_CODE = nvq.BU_CODE AND pnm.CODE = qn.PN_CODE
    JOIN nv_audits nva ON nva.AUDIT_NO = nvsq.AUDIT_NO)"_s
    + customerThroughFacility(u"nva"_s) + uR"(
    LEFT JOIN nv_predef_note_master_tl pnvw ON pnvw.BU_CODE = nvq.BU_CODE AND pnvw.CODE = qn.PN_CODE
        AND pnvw.LOCALE IN )"_s
    + translationLocales(u"cus"_s) + uR"(
    LEFT JOIN nv_audit_qdtl_adnl_note sel ON sel.AUSQ_SEQ = nvsq.SEQ AND sel.PN_BU_CODE = pnm.BU_CODE
        AND sel.PN_CODE = pnm.CODE
    WHERE nvsq.SEQ = :parameter
    ORDER BY qn.DSP_SEQ_NBR ASC)"_s;

const QString AuditMasterSql::INSERT_PREDEFINED_NOTE = uR"(INSERT OR REPLACE INTO nv_audit_qdtl_adnl_note
        (AUSQ_SEQ, PN_BU_CODE, PN_CODE, ADDL_NOTES, CREATE_DATE, CREATE_USER, MODIFY_DATE, MODIFY_USER)
    VALUES (:sqID, :bu, :code, :addnotes, :date, :user, :date, :user))"_s;

const QString AuditMasterSql::DELETE_PREDEFINED_NOTE = uR"(DELETE FROM nv_audit_qdtl_adnl_note
    WHERE AUSQ_SEQ = :sqID AND PN_BU_CODE = :bu AND PN_CODE = :code)"_s;

const QString AuditMasterSql::GET_FACILITY_FROM_QUESTION = uR"(SELECT nva.FACILITY_CODE AS FACILITY_CODE,
        nva.AUDIT_NO AS AUDIT_NO
    FROM nv_audit_sec_questions nvsq JOIN nv_audits nva ON nva.AUDIT_NO = nvsq.AUDIT_NO
    WHERE nvsq.SEQ = :param)"_s;

const QString AuditMasterSql::INSERT_ATTACHMENT
    = uR"(INSERT INTO nv_attachments (ID, FACILITY_CODE, OBJECT_TYPE,
        OBJECT_REF, ATTACHMENT_TYPE, ATTACHMENT_NAME, DESCRIPTION, ATTACHMENT, NVAT_ATTRIBUTE1, NVAT_ATTRIBUTE2,
        NVAT_ATTRIBUTE3, NVAT_ATTRIBUTE4, NVAT_ATTRIBUTE5, NVAT_ATTRIBUTE6, ATTACHMENT_CATG, CREATE_DATE,
        CREATE_USER, MODIFY_DATE, MODIFY_USER)
    VALUES (:seq, :fac_code, 'AUDIT', :audit_no, :attach_type, :file_name, :description, :payload, :size_in_kb,
        :mode, :question_seq, NULL, NULL, NULL, 'NONE', :today, :user, NULL, NULL))"_s;

const QString AuditMasterSql::GET_ATTACHMENT = scopedAttachments(
    u"att.ID AS ID, att.ATTACHMENT_NAME AS ATTACHMENT_NAME, att.DESCRIPTION AS DESCRIPTION, "
    "att.NVAT_ATTRIBUTE1 AS NVAT_ATTRIBUTE1, att.ATTACHMENT AS ATTACHMENT, "_s
    + attachmentTypeLabel());

const QString AuditMasterSql::GET_ATTACHMENTS = scopedAttachments(
    u"att.ID AS ID, att.ATTACHMENT_NAME AS ATTACHMENT_NAME, att.ATTACHMENT AS ATTACHMENT"_s);

const QString AuditMasterSql::GET_QUESTION_ATTACHMENTS = scopedAttachments(
    u"att.ID AS ID, att.ATTACHMENT_NAME AS ATTACHMENT_NAME, att.DESCRIPTION AS DESCRIPTION, "
    "att.NVAT_ATTRIBUTE1 AS NVAT_ATTRIBUTE1, "_s
    + attachmentTypeLabel());

const QString AuditMasterSql::GET_ATTACHMENTS_PVA = uR"(SELECT att.ID AS ID,
        att.ATTACHMENT_NAME AS ATTACHMENT_NAME, att.DESCRIPTION AS DESCRIPTION,
        att.NVAT_ATTRIBUTE1 AS NVAT_ATTRIBUTE1, att.ATTACHMENT AS ATTACHMENT,
        att.ATTACHMENT_TYPE AS ATTACHMENT_TYPE, )"_s
    + attachmentTypeLabel() + uR"(
    FROM nv_attachments att WHERE att.NVAT_ATTRIBUTE2 = 'AUDIT' AND att.NVAT_ATTRIBUTE3 = :audit_no)"_s;

const QString AuditMasterSql::GET_ATTACHMENTS_VIEW_VISIT = uR"(SELECT att.ID AS ID,
        att.ATTACHMENT_NAME AS ATTACHMENT_NAME, att.DESCRIPTION AS DESCRIPTION,
        att.NVAT_ATTRIBUTE1 AS NVAT_ATTRIBUTE1, )"_s
    + attachmentTypeLabel() + uR"(
    FROM nv_attachments att WHERE att.NVAT_ATTRIBUTE2 = 'JOB' AND att.NVAT_ATTRIBUTE3 = :job_no)"_s;

// ---- Question writes and section repeat ------------------------------------

const QString AuditMasterSql::UPDATE_QUESTION_MAIN = uR"(UPDATE nv_audit_sec_questions SET ANSWER = :answer,
        NOTES = :notes, QA_SEQ = :qa_seq, CA_FLG = :nc, CRITICAL_FLG = :critical, AUSQ_ATTRIBUTE2 = :nc_level,
        AUSQ_ATTRIBUTE1 = :na_flg, INFORMATION_NOTE = :information_note, MODIFY_DATE = :mod_date
    WHERE SEQ = :seq)"_s;

const QString AuditMasterSql::UPDATE_QUESTION_HEAD
    = u"UPDATE nv_audit_sec_questions SET MODIFY_DATE = :modify_date, "_s;

// The assignments that a copy statement puts between its head and its tail:
// the same eight columns and parameters as UPDATE_QUESTION_MAIN.
const QString AuditMasterSql::UPDATE_COPY_QUESTION_SET
    = uR"(ANSWER = :answer, NOTES = :notes, QA_SEQ = :qa_seq,
        CA_FLG = :nc, CRITICAL_FLG = :critical, AUSQ_ATTRIBUTE2 = :nc_level, AUSQ_ATTRIBUTE1 = :na_flg,
        INFORMATION_NOTE = :information_note)"_s;

const QString AuditMasterSql::UPDATE_COPY_QUESTION_TAIL
    = u" WHERE QUES_SEQ = :seq AND AUDIT_NO = :copy_audit_no"_s;

const QString AuditMasterSql::GET_PARENT_SECTION
    = u"SELECT PARENT_AUS_SEQ FROM nv_audit_sections WHERE SEQ = :seq"_s;

const QString AuditMasterSql::GET_OTHER_SECTIONS_FROM_TEMPLATE = uR"(SELECT other.SEQ AS SEQ
    FROM nv_audit_sections src
    JOIN nv_audit_sections other ON other.ATS_SEQ = src.ATS_SEQ AND other.AUDIT_NO = :audit_no
    WHERE src.SEQ = :param)"_s;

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

const QString AuditMasterSql::NESTED_SECTIONS_EXIST = uR"(SELECT sx.CHILD_ATS_SEQ AS CHILD_ATS_SEQ
    FROM nv_audit_sections aus JOIN nv_at_sec_xref sx ON sx.PARENT_ATS_SEQ = aus.ATS_SEQ
    WHERE aus.SEQ = :seq)"_s;

// ---- Review question lists -------------------------------------------------

const QString AuditMasterSql::GET_SECTIONS_REVIEW = uR"(SELECT aus.SEQ AS SEQ, ap.AUDIT_STATUS AS AUDIT_STATUS
    FROM nv_audit_sections aus
    JOIN nv_at_sections ats ON ats.SEQ = aus.ATS_SEQ
    JOIN nv_audit_perform ap ON ap.AUDIT_NO = aus.AUDIT_NO
    WHERE aus.AUDIT_NO = :parameter AND aus.NA_FLG = 'N'
        AND NOT EXISTS (SELECT 1 FROM nv_at_sec_xref sx WHERE sx.CHILD_ATS_SEQ = aus.ATS_SEQ)
    ORDER BY ats.DSP_SEQ_NBR ASC)"_s;

const QString AuditMasterSql::GET_SECTION_INFO_REVIEW = uR"(SELECT aus.SECTION_NAME AS SECTION_NAME,
        ats.SEC_DSP_ID AS SEC_DSP_ID, tpl.INFORMATION_NOTE_FLG AS INFORMATION_NOTE_FLG
    FROM nv_audit_sections aus
    JOIN nv_at_sections ats ON ats.SEQ = aus.ATS_SEQ
    JOIN nv_audit_templates tpl ON tpl.SEQ = ats.AT_SEQ
    WHERE aus.SEQ = :parameter)"_s;

const QString AuditMasterSql::GET_UNANSWERED_QUESTIONS_FROM_SECTION
    = reviewQuestions(reviewSectionQuestions, unansweredFilter, ReviewCount::ChosenAnswerTriggers);
const QString AuditMasterSql::GET_NC_QUESTIONS_FROM_SECTION
    = reviewQuestions(reviewSectionQuestions, nonConformanceFilter, ReviewCount::ChosenAnswerTriggers);
const QString AuditMasterSql::GET_ALL_QUESTIONS_FROM_SECTION
    = reviewQuestions(reviewSectionQuestions, QString(), ReviewCount::StoredChildren);
const QString AuditMasterSql::GET_UNANSWERED_TRIGGER_QUESTIONS_FROM_SECTION
    = reviewQuestions(reviewChildQuestions, unansweredFilter, ReviewCount::ChosenAnswerTriggers);
const QString AuditMasterSql::GET_NC_TRIGGER_QUESTIONS_FROM_SECTION
    = reviewQuestions(reviewChildQuestions, nonConformanceFilter, ReviewCount::ChosenAnswerTriggers);
const QString AuditMasterSql::GET_ALL_TRIGGER_QUESTIONS_FROM_SECTION
    = reviewQuestions(reviewChildQuestions, QString(), ReviewCount::StoredChildren);

const QString AuditMasterSql::GET_RELATED_AUDITS = uR"(SELECT AUDIT_NO FROM nv_audits
    WHERE VISIT_NO = (SELECT own.VISIT_NO FROM nv_audits own WHERE own.AUDIT_NO = :audit_no)
        AND AUDIT_NO <> :audit_no)"_s;

// ---- Visit information, contacts and signatures ----------------------------

const QString AuditMasterSql::GET_FACILITY_INFO = uR"(SELECT nva.FACILITY_CODE AS FACILITY_CODE,
        cus.STORE_NO AS STORE_NO, nvv.SCHDL_START_DATETIME AS SCHDL_START_DATETIME,
        nvv.SCHDL_END_DATETIME AS SCHDL_END_DATETIME, ap.FAC_AUDIT_CONTACT_NAME AS FAC_AUDIT_CONTACT_NAME,
        fac.HOURS_AND_CLOSING AS HOURS_AND_CLOSING, fac.DIRECTIONS AS DIRECTIONS, cus.NAME AS CUSTOMER_NAME,
        cus.SEQ AS CUSTOMER_SEQUENCE, fac.ADDRESS_LINE1 AS ADDRESS_LINE1, fac.ADDRESS_LINE2 AS ADDRESS_LINE2,
        fac.ADDRESS_LINE3 AS ADDRESS_LINE3, fac.CITY AS CITY, st.ABBREV AS ABBREV, fac.COU_CODE AS COU_CODE,
        fac.POSTAL_CODE AS POSTAL_CODE, fac.HOURS_AND_CLOSING AS HOURS_AND_CLOSING,
        fac.DIRECTIONS AS DIRECTIONS
    FROM nv_audits nva
    LEFT JOIN nv_facility fac ON fac.CUS_CODE = nva.FACILITY_CODE
    LEFT JOIN states st ON st.CODE = fac.STATE_CODE
    JOIN customers cus ON cus.CODE = nva.FACILITY_CODE
    JOIN nv_audit_perform ap ON ap.AUDIT_NO = nva.AUDIT_NO
    JOIN nv_visits nvv ON nvv.VISIT_NO = nva.VISIT_NO
    WHERE nva.VISIT_NO = :visit_number)"_s;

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

const QString AuditMasterSql::UPDATE_SET_ACTUAL
    = uR"(UPDATE nv_visits SET SCHDL_START_DATETIME = :start_actual,
        SCHDL_END_DATETIME = :end_actual, ATTEMPTED_FLG = 'Y', TENTATIVE_FLG = 'Y'
    WHERE VISIT_NO = :visit_number)"_s;

const QString AuditMasterSql::UPDATE_SET_PERFORM
    = uR"(UPDATE nv_audit_perform SET SCHDL_START_DATETIME = :start_actual,
        SCHDL_END_DATETIME = :end_actual, MODIFY_DATE = :now, MODIFY_USER = :user
    WHERE AUDIT_NO IN (SELECT va.AUDIT_NO FROM nv_audits va WHERE va.VISIT_NO = :visit_number))"_s;

const QString AuditMasterSql::UPDATE_FACILITY_HOURS = facilityText(u"HOURS_AND_CLOSING"_s, u":hours"_s);
const QString AuditMasterSql::UPDATE_FACILITY_DIRECTIONS = facilityText(u"DIRECTIONS"_s, u":directions"_s);

const QString AuditMasterSql::DELETE_EXISTING_ATTACHMENTS = uR"(DELETE FROM nv_attachments
    WHERE ATTACHMENT_TYPE = 'SIGNATURE' AND OBJECT_TYPE = 'AUDIT' AND OBJECT_REF = :auditNo)"_s;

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

// ---- Visit view and documents ----------------------------------------------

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
    WHERE nva.VISIT_NO = :visit_no)"_s;

const QString AuditMasterSql::AUDITS_QUERY
    = uR"(SELECT nva.*, nva.DURATION_NBR || ' ' || nva.DURATION_UNIT AS DURATION,
        atm.DESCR AS DESCR
    FROM nv_audits nva JOIN nv_audit_type_master atm ON atm.AUDIT_TYPE = nva.AUDIT_TYPE
    WHERE nva.VISIT_NO = :visit_no)"_s;

const QString AuditMasterSql::AUDIT_DAYS_QUERY = uR"(SELECT nva.audit_type, kjs.AUDIT_DAYS
    FROM nv_visits nvv
    JOIN kq_app_job_standard kjs ON kjs.JOB_NO = nvv.KQ_JOB_NO
    JOIN cus_std_xref csx ON csx.SEQ = kjs.CUSSX_SEQ
    JOIN nv_audits nva ON nva.VISIT_NO = nvv.VISIT_NO AND nva.AUDIT_TYPE = csx.STD_CODE
    WHERE nvv.VISIT_NO = :visit_no)"_s;

const QString AuditMasterSql::GET_AUDITS_VV = auditsWithFacility(u"nva.VISIT_NO = :visit_no"_s);
const QString AuditMasterSql::GET_AUDITS_FOR_DOCS = auditsWithFacility(u"nva.AUDIT_NO = :audit_no"_s);
const QString AuditMasterSql::RELATED_DOCS_AR_QUERY = reportsOfAudit(u"AR"_s);
const QString AuditMasterSql::RELATED_DOCS_CAR_QUERY = reportsOfAudit(u"CAR"_s);

const QString AuditMasterSql::GET_ARFS
    = u"SELECT JOB_NAME, SEQ FROM nv_reports WHERE REPORT_TYPE = 'ARF' AND FACILITY_NO = :facility_code"_s;

// A report without a type is none of the three kinds listed apart, so it
// belongs to the miscellaneous list rather than vanishing from every list.
const QString AuditMasterSql::GET_MISC_REPORTS
    = uR"(SELECT SEQ, AUDIT_TYPE AS NAME, REPORT_TYPE AS DESCRIPTION,
        'REPORT' AS TYPE
    FROM nv_reports WHERE FACILITY_NO = :facility_code AND IFNULL(REPORT_TYPE, '') NOT IN ('AR', 'CAR', 'ARF'))"_s;

const QString AuditMasterSql::GET_MISC_ATTACHMENTS = miscAttachments(u"VISIT"_s, u"= :visit_no"_s)
    + u"\n    UNION ALL\n    "_s
    + miscAttachments(u"AUDITTYPE"_s, u"= "_s + firstAuditOfVisit(u"AUDIT_TYPE"_s))
    + u"\n    UNION ALL\n    "_s
    + miscAttachments(u"CUSTOMER"_s,
        u"IN ("_s + firstAuditOfVisit(u"CO_CODE"_s) + u", "_s + firstAuditOfVisit(u"COCL_CODE"_s) + u", "_s
            + firstAuditOfVisit(u"FACILITY_CODE"_s) + u")"_s);

const QString AuditMasterSql::GET_FACILITY_BY_VISIT_NO
    = u"SELECT FACILITY_CODE FROM nv_audits WHERE VISIT_NO = :visit_no"_s;

// ---- Perform-visit audit list ----------------------------------------------

const QString AuditMasterSql::GET_BASE_AUDIT = uR"(SELECT nva.AUDIT_NO AS AUDIT_NO,
        (SELECT COUNT(cd.SEQ) FROM nv_audit_clientdata cd WHERE cd.AUDIT_NO = nva.AUDIT_NO) AS CLIENTDATA
    FROM nv_audits nva WHERE nva.VISIT_NO = :param)"_s;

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

const QString AuditMasterSql::SAVE_NOTES_PVA
    = uR"(UPDATE nv_audit_perform SET AUDIT_NOTE = :note, MODIFY_USER = :user,
        MODIFY_DATE = :now
    WHERE AUDIT_NO = :audit_no)"_s;

const QString AuditMasterSql::GET_FACILITY_PVA
    = u"SELECT FACILITY_CODE FROM nv_audits WHERE AUDIT_NO = :audit_no"_s;

const QString AuditMasterSql::GET_EMP_NO_PVA
    = u"SELECT EMP_NO FROM employees WHERE UPPER(USERNAME) = :user"_s;

const QString AuditMasterSql::GET_TYPES
    = uR"(SELECT RV_MEANING AS label, RV_LOW_VALUE AS value FROM norvan_ref_codes
    WHERE RV_DOMAIN = 'ATTACHMENTTYPE_AU' AND RV_ABBREVIATION = 'AUDIT'
    ORDER BY RV_HIGH_VALUE ASC)"_s;

const QString AuditMasterSql::INSERT_ATTACHMENT_PVA
    = uR"(INSERT INTO nv_attachments (ID, FACILITY_CODE, OBJECT_TYPE,
        OBJECT_REF, ATTACHMENT_TYPE, ATTACHMENT_NAME, DESCRIPTION, ATTACHMENT, NVAT_ATTRIBUTE1, NVAT_ATTRIBUTE2,
        NVAT_ATTRIBUTE3, CREATE_DATE, CREATE_USER, MODIFY_DATE, MODIFY_USER, NVAT_ATTRIBUTE4, NVAT_ATTRIBUTE5,
        NVAT_ATTRIBUTE6, ATTACHMENT_CATG)
    VALUES (:id, :facility_code, :object_type, :object_ref, :attachment_type, :attachment_name, :description,
        :attachment, :nvat_attribute1, :nvat_attribute2, :nvat_attribute3, :create_date, :create_user, NULL, NULL,
        :nvat_attribute4, NULL, NULL, 'NONE'))"_s;

const QString AuditMasterSql::CHECK_SPECIAL = uR"(SELECT agr.ATTEMPTED_AUDIT_TYPE AS ATTEMPTED_AUDIT_TYPE
    FROM nv_agreements agr JOIN nv_audits nva ON nva.AUDIT_TYPE = agr.AUDIT_TYPE
    WHERE nva.AUDIT_NO = :audit_no AND agr.ACTIVE_FLG = 'Y')"_s;

// ---- Search bases and visit scheduling -------------------------------------

const QString AuditMasterSql::GET_SEARCH_AUDIT_COUNTRIES
    = u"SELECT NAME AS label, CODE AS value FROM countries"_s;
const QString AuditMasterSql::GET_SEARCH_AUDIT_FORM_STATE
    = u"SELECT NAME AS label, CODE AS value FROM states WHERE COU_CODE = :code"_s;
const QString AuditMasterSql::GET_SEARCH_AUDIT_TYPE = u"SELECT DISTINCT AUDIT_TYPE AS label FROM nv_audits"_s;
const QString AuditMasterSql::GET_SEARCH_AUDIT_PERIOD = distinctAuditValues(u"PERIOD_NO"_s);
const QString AuditMasterSql::GET_SEARCH_AUDIT_ROUND = distinctAuditValues(u"audit_round_name"_s);
const QString AuditMasterSql::GET_SEARCH_AUDIT_STATUS
    = u"SELECT DISTINCT AUDIT_STATUS AS label FROM nv_audit_perform"_s;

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

const QString AuditMasterSql::audFrom = uR"(FROM nv_visits nvv, nv_audits nv, customers cus, customers fac_cus
    LEFT JOIN countries cou ON cou.CODE = fac_cus.COU_CODE
    LEFT JOIN states stt ON stt.CODE = fac_cus.STATE_CODE,
    nv_audit_perform nvp)"_s;

const QString AuditMasterSql::audBaseWhere = uR"(WHERE nv.VISIT_NO = nvv.VISIT_NO AND nv.COCL_CODE = cus.CODE
    AND nv.FACILITY_CODE = fac_cus.CODE AND nv.AUDIT_NO = nvp.AUDIT_NO)"_s;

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

const QString AuditMasterSql::GET_VISIT_TIMES
    = u"SELECT SCHDL_START_DATETIME, SCHDL_END_DATETIME FROM nv_visits WHERE VISIT_NO = :visit_no"_s;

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

QList<AuditMasterSql::Entry> AuditMasterSql::entries()
{
    return {
        {"PARAMETER", &PARAMETER},
        {"GET_QUESTIONS_FROM_SECTION", &GET_QUESTIONS_FROM_SECTION},
        {"SQL_SECTION_WHERE", &SQL_SECTION_WHERE},
        {"SQL_SECTION_WHERE_INCLUSIVE", &SQL_SECTION_WHERE_INCLUSIVE},
        {"SQL_QUESTION_WHERE", &SQL_QUESTION_WHERE},
        {"SQL_QUESTION_TRIGGER", &SQL_QUESTION_TRIGGER},
        {"QUERY_INITIALIZE", &QUERY_INITIALIZE},
        {"QUERY_SECTIONS_FROM_SECTION", &QUERY_SECTIONS_FROM_SECTION},
        {"QUERY_QUESTIONS_FROM_SECTION", &QUERY_QUESTIONS_FROM_SECTION},
        {"GET_SECTIONS_FROM_ROOT", &GET_SECTIONS_FROM_ROOT},
        {"GET_SECTIONS_FROM_SECTION", &GET_SECTIONS_FROM_SECTION},
        {"GET_TRIGGER_QUESTIONS", &GET_TRIGGER_QUESTIONS},
        {"GET_AUDIT_SCORE", &GET_AUDIT_SCORE},
        {"QUERY_SECTION_OPTIONS", &QUERY_SECTION_OPTIONS},
        {"QUERY_SECTION_PARENT_NA", &QUERY_SECTION_PARENT_NA},
        {"QUERY_TEMPLATE", &QUERY_TEMPLATE},
        {"SQL_GET_USER", &SQL_GET_USER},
        {"QUERY_ANSWER_OPTIONS", &QUERY_ANSWER_OPTIONS},
        {"GET_QUESTION_DETAILS", &GET_QUESTION_DETAILS},
        {"QUERY_POLICIES", &QUERY_POLICIES},
        {"QUERY_PREDEFINED_NOTES", &QUERY_PREDEFINED_NOTES},
        {"INSERT_PREDEFINED_NOTE", &INSERT_PREDEFINED_NOTE},
        {"DELETE_PREDEFINED_NOTE", &DELETE_PREDEFINED_NOTE},
        {"GET_FACILITY_FROM_QUESTION", &GET_FACILITY_FROM_QUESTION},
        {"INSERT_ATTACHMENT", &INSERT_ATTACHMENT},
        {"GET_ATTACHMENT", &GET_ATTACHMENT},
        {"GET_ATTACHMENTS", &GET_ATTACHMENTS},
        {"GET_QUESTION_ATTACHMENTS", &GET_QUESTION_ATTACHMENTS},
        {"GET_ATTACHMENTS_PVA", &GET_ATTACHMENTS_PVA},
        {"GET_ATTACHMENTS_VIEW_VISIT", &GET_ATTACHMENTS_VIEW_VISIT},
        {"UPDATE_QUESTION_MAIN", &UPDATE_QUESTION_MAIN},
        {"UPDATE_QUESTION_HEAD", &UPDATE_QUESTION_HEAD},
        {"UPDATE_COPY_QUESTION_SET", &UPDATE_COPY_QUESTION_SET},
        {"UPDATE_COPY_QUESTION_TAIL", &UPDATE_COPY_QUESTION_TAIL},
        {"GET_PARENT_SECTION", &GET_PARENT_SECTION},
        {"GET_OTHER_SECTIONS_FROM_TEMPLATE", &GET_OTHER_SECTIONS_FROM_TEMPLATE},
        {"GET_NESTED_SECTIONS", &GET_NESTED_SECTIONS},
        {"NV_AUDIT_SECTIONS", &NV_AUDIT_SECTIONS},
        {"NV_AUDIT_SEC_QUESTIONS", &NV_AUDIT_SEC_QUESTIONS},
        {"NESTED_SECTIONS_EXIST", &NESTED_SECTIONS_EXIST},
        {"GET_SECTIONS_REVIEW", &GET_SECTIONS_REVIEW},
        {"GET_SECTION_INFO_REVIEW", &GET_SECTION_INFO_REVIEW},
        {"GET_UNANSWERED_QUESTIONS_FROM_SECTION", &GET_UNANSWERED_QUESTIONS_FROM_SECTION},
        {"GET_NC_QUESTIONS_FROM_SECTION", &GET_NC_QUESTIONS_FROM_SECTION},
        {"GET_ALL_QUESTIONS_FROM_SECTION", &GET_ALL_QUESTIONS_FROM_SECTION},
        {"GET_UNANSWERED_TRIGGER_QUESTIONS_FROM_SECTION", &GET_UNANSWERED_TRIGGER_QUESTIONS_FROM_SECTION},
        {"GET_NC_TRIGGER_QUESTIONS_FROM_SECTION", &GET_NC_TRIGGER_QUESTIONS_FROM_SECTION},
        {"GET_ALL_TRIGGER_QUESTIONS_FROM_SECTION", &GET_ALL_TRIGGER_QUESTIONS_FROM_SECTION},
        {"GET_RELATED_AUDITS", &GET_RELATED_AUDITS},
        {"GET_FACILITY_INFO", &GET_FACILITY_INFO},
        {"SUB_GET_ACTUAL_TIMES", &SUB_GET_ACTUAL_TIMES},
        {"GET_AUDITS", &GET_AUDITS},
        {"GET_AUDITS_FOR_SIG", &GET_AUDITS_FOR_SIG},
        {"GET_SIGNATURES_SET", &GET_SIGNATURES_SET},
        {"GET_CONTACT_INFORMATION", &GET_CONTACT_INFORMATION},
        {"GET_CONTACT_INFO", &GET_CONTACT_INFO},
        {"GET_SALUTATIONS", &GET_SALUTATIONS},
        {"UPDATE_AUDIT_CONTACT", &UPDATE_AUDIT_CONTACT},
        {"UPDATE_SET_ACTUAL", &UPDATE_SET_ACTUAL},
        {"UPDATE_SET_PERFORM", &UPDATE_SET_PERFORM},
        {"UPDATE_FACILITY_HOURS", &UPDATE_FACILITY_HOURS},
        {"UPDATE_FACILITY_DIRECTIONS", &UPDATE_FACILITY_DIRECTIONS},
        {"DELETE_EXISTING_ATTACHMENTS", &DELETE_EXISTING_ATTACHMENTS},
        {"INSERT_ENTRY", &INSERT_ENTRY},
        {"UPDATE_ENTRY", &UPDATE_ENTRY},
        {"MASTER_QUERY", &MASTER_QUERY},
        {"AUDITS_QUERY", &AUDITS_QUERY},
        {"AUDIT_DAYS_QUERY", &AUDIT_DAYS_QUERY},
        {"GET_AUDITS_VV", &GET_AUDITS_VV},
        {"GET_AUDITS_FOR_DOCS", &GET_AUDITS_FOR_DOCS},
        {"RELATED_DOCS_AR_QUERY", &RELATED_DOCS_AR_QUERY},
        {"RELATED_DOCS_CAR_QUERY", &RELATED_DOCS_CAR_QUERY},
        {"GET_ARFS", &GET_ARFS},
        {"GET_MISC_REPORTS", &GET_MISC_REPORTS},
        {"GET_MISC_ATTACHMENTS", &GET_MISC_ATTACHMENTS},
        {"GET_FACILITY_BY_VISIT_NO", &GET_FACILITY_BY_VISIT_NO},
        {"GET_BASE_AUDIT", &GET_BASE_AUDIT},
        {"GET_AUDIT_INFO", &GET_AUDIT_INFO},
        {"GET_NOTES_PVA", &GET_NOTES_PVA},
        {"SAVE_NOTES_PVA", &SAVE_NOTES_PVA},
        {"GET_FACILITY_PVA", &GET_FACILITY_PVA},
        {"GET_EMP_NO_PVA", &GET_EMP_NO_PVA},
        {"GET_TYPES", &GET_TYPES},
        {"INSERT_ATTACHMENT_PVA", &INSERT_ATTACHMENT_PVA},
        {"CHECK_SPECIAL", &CHECK_SPECIAL},
        {"GET_SEARCH_AUDIT_COUNTRIES", &GET_SEARCH_AUDIT_COUNTRIES},
        {"GET_SEARCH_AUDIT_FORM_STATE", &GET_SEARCH_AUDIT_FORM_STATE},
        {"GET_SEARCH_AUDIT_TYPE", &GET_SEARCH_AUDIT_TYPE},
        {"GET_SEARCH_AUDIT_PERIOD", &GET_SEARCH_AUDIT_PERIOD},
        {"GET_SEARCH_AUDIT_ROUND", &GET_SEARCH_AUDIT_ROUND},
        {"GET_SEARCH_AUDIT_STATUS", &GET_SEARCH_AUDIT_STATUS},
        {"audCols", &audCols},
        {"audFrom", &audFrom},
        {"audBaseWhere", &audBaseWhere},
        {"visitCols", &visitCols},
        {"visitFrom", &visitFrom},
        {"visitBaseWhere", &visitBaseWhere},
        {"GET_VISIT_TIMES", &GET_VISIT_TIMES},
        {"SQL_SAVE_STATEMENT", &SQL_SAVE_STATEMENT},
        {"UPDATE_AUDIT_PERFORM", &UPDATE_AUDIT_PERFORM},
        {"ADD_VISIT_HISTORY", &ADD_VISIT_HISTORY},
    };
}

} // namespace qtx
