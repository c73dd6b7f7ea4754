/*
 * Builds the SQL text for reviewing an audit: its sections, the question lists beneath them, and
 * the other audits of the same visit. The six question lists come from one builder that splices a
 * selection, an optional filter and a trigger count into a shared select, so they keep the same
 * joins and order. The strings are assembled during static initialisation, top to bottom, so the
 * fragments must stand above the constants that use them.
 */
#include "database/AuditMasterSql.h"
#include "database/AuditSqlFragments.h"

using namespace Qt::StringLiterals;

namespace qtx {

// Review question lists.

namespace {

// ChosenAnswerTriggers counts the template's links for the stored QA_SEQ, so a null QA_SEQ gives
// 0. StoredChildren counts the child questions the audit already holds.
enum class ReviewCount { ChosenAnswerTriggers, StoredChildren };

// The review's question-list family: one select, differing in the questions
// chosen, one filter and what NUM_TRIGGERS counts.
QString reviewQuestions(const QString &selection, const QString &filter, ReviewCount count)
{
    const QString triggers = count == ReviewCount::ChosenAnswerTriggers
        ? u"(SELECT COUNT(*) FROM nv_atsqd_atsq_xref x WHERE x.ATSQ_SEQ = nvtsq.SEQ AND x.QA_SEQ = nvsq.QA_SEQ)"_s
        : u"(SELECT COUNT(*) FROM nv_audit_sec_questions ch WHERE ch.PARENT_AUSQ_SEQ = nvsq.SEQ)"_s;
    // HIDE_COLOR exists in the result for StoredChildren alone; code reading the other lists must
    // not expect the column.
    const QString hideColor = count == ReviewCount::StoredChildren ? u", 'Y' AS HIDE_COLOR"_s : QString();
    // The arg call fills this first literal only; selection and filter are appended afterwards as
    // they stand. SCORE joins two values, 3 and 5 giving "3/5", and is null when either is null.
    // The language test sits in the ON clause, so a question without a translation keeps its row
    // and falls back to the master text.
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
        + AuditSqlFragments::customerThroughFacility(u"nva"_s) + uR"(
    LEFT JOIN nv_questions_tl qvw ON qvw.SEQ = nvq.SEQ AND cus.LANGUAGE_TYPE IS NOT NULL
        AND qvw.LOCALE IN )"_s
        + AuditSqlFragments::translationLocales(u"cus"_s) + u"\n    WHERE "_s + selection + filter
        + u"\n    ORDER BY nvtsq.DSP_SEQ_NBR ASC"_s;
}

const QString reviewSectionQuestions = uR"(nvsq.AUS_SEQ = :parameter
        AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref tx WHERE tx.LINKED_ATSQ_SEQ = nvsq.ATSQ_SEQ))"_s;
const QString reviewChildQuestions = u"nvsq.PARENT_AUSQ_SEQ = :parameter"_s;
// Starts with AND because it is appended to a selection. An empty string is not null, so it counts
// as answered here.
const QString unansweredFilter = u" AND nvsq.ANSWER IS NULL"_s;
const QString nonConformanceFilter = u" AND nvsq.CA_FLG = 'Y'"_s;

} // namespace

// A section whose NA_FLG is null is dropped along with the 'Y' ones, and an audit without a
// perform row yields no sections.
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

// If a visit holds audits 1, 2 and 3, asking for 2 gives 1 and 3. An audit with a null VISIT_NO
// has no related audits, since null equals nothing.
const QString AuditMasterSql::GET_RELATED_AUDITS = uR"(SELECT AUDIT_NO FROM nv_audits
    WHERE VISIT_NO = (SELECT own.VISIT_NO FROM nv_audits own WHERE own.AUDIT_NO = :audit_no)
        AND AUDIT_NO <> :audit_no)"_s;

} // namespace qtx
