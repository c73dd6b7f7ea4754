/*
 * Holds the statement that finds an audit's questions by text or display id, and chooses between
 * it and a statement of the caller's, leaving the rows in the base class for processSearchResults.
 */
#include "search/QuestionSearcher.h"

using namespace Qt::StringLiterals;

namespace qtx {

// The question's own text is searched and listed, never a translation, so a
// hit reads the same whatever language the question screens show.
const QString QuestionSearcher::QUERY_SEARCH_QUESTIONS
    = uR"(SELECT ausq.SEQ AS SEQ, aus.SECTION_NAME AS SECTION_NAME, q.QUES_TEXT AS TEXT,
        atsq.QUES_DSP_ID AS RELATED_TEXT, ausq.GROUP_NAME AS GROUP_NAME
    FROM nv_audit_sec_questions ausq
    JOIN nv_questions q ON ausq.QUES_SEQ = q.SEQ
    JOIN nv_audit_sections aus ON aus.SEQ = ausq.AUS_SEQ
    JOIN nv_at_sec_questions atsq ON atsq.SEQ = ausq.ATSQ_SEQ AND atsq.QUES_SEQ = q.SEQ
    LEFT JOIN nv_at_sections ats ON ats.SEQ = aus.ATS_SEQ
    WHERE ausq.AUDIT_NO = :parameter
        AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref link WHERE link.LINKED_ATSQ_SEQ = ausq.ATSQ_SEQ)
        AND (q.QUES_TEXT LIKE '%' || :search1 || '%' OR atsq.QUES_DSP_ID LIKE '%' || :search2 || '%')
    ORDER BY ats.DSP_SEQ_NBR, aus.SEQ, atsq.DSP_SEQ_NBR, ausq.SEQ)"_s;

qsizetype QuestionSearcher::loadSearch(
    const QString &searchText, const QString &auditNumber, const QString &statement, bool bindAudit)
{
    // The base method ignores the search text and binds at most the audit number.
    if (!statement.isEmpty())
        return Searcher::loadSearch(searchText, auditNumber, statement, bindAudit);
    // Names and values pair by position. The text is passed twice because the statement tests it
    // under two names, once against the question's text and once against its display id.
    return run(QUERY_SEARCH_QUESTIONS, {u":parameter"_s, u":search1"_s, u":search2"_s},
        {auditNumber, searchText, searchText});
}

} // namespace qtx
