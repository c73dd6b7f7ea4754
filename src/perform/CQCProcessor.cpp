/*
 * Tells whether an audit has questions and whether the ones asked so far are all answered, each
 * with one counting query. countOf runs the query and turns a database error or an empty result
 * into no value, which the two State methods pass on as unknown. The plain bool methods turn
 * unknown into false, so a caller who must tell "no" from "could not be read" needs the State
 * methods.
 */
#include "perform/CQCProcessor.h"

#include "database/Database.h"
#include "database/DatabaseError.h"

using namespace Qt::StringLiterals;

namespace qtx {

// The template's own questions are those no trigger link of the audit's
// template targets; from them the links under each chosen answer lead to the
// trigger rows of the same audit. UNION (not UNION ALL) ends a link cycle.
const QString CQCProcessor::QUERY_UNANSWERED = uR"(WITH RECURSIVE asked(SEQ, ATSQ_SEQ, QA_SEQ, ANSWER) AS (
        SELECT q.SEQ, q.ATSQ_SEQ, q.QA_SEQ, q.ANSWER
        FROM nv_audit_sec_questions q JOIN nv_audit_sections s ON s.SEQ = q.AUS_SEQ
        WHERE q.AUDIT_NO = :audit_no AND s.NA_FLG = 'N'
            AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref tx WHERE tx.LINKED_ATSQ_SEQ = q.ATSQ_SEQ)
        UNION
        SELECT ch.SEQ, ch.ATSQ_SEQ, ch.QA_SEQ, ch.ANSWER
        FROM asked par
        JOIN nv_atsqd_atsq_xref tx ON tx.ATSQ_SEQ = par.ATSQ_SEQ AND tx.QA_SEQ = par.QA_SEQ
        JOIN nv_audit_sec_questions ch ON ch.ATSQ_SEQ = tx.LINKED_ATSQ_SEQ AND ch.AUDIT_NO = :audit_no
        JOIN nv_audit_sections cs ON cs.SEQ = ch.AUS_SEQ AND cs.NA_FLG = 'N')
    SELECT COUNT(*) AS UNANSWERED FROM asked WHERE ANSWER IS NULL)"_s;

// Trigger rows count here even if no chosen answer leads to them. An audit whose sections are all
// N/A counts zero.
const QString CQCProcessor::QUERY_QUESTIONS_EXIST = uR"(SELECT COUNT(*) AS QUESTIONS
    FROM nv_audit_sec_questions q JOIN nv_audit_sections s ON s.SEQ = q.AUS_SEQ
    WHERE q.AUDIT_NO = :audit_no AND s.NA_FLG = 'N')"_s;

namespace {

std::optional<int> countOf(Database &db, const QString &sql, const QString &auditNumber)
{
    try {
        const QList<QVariantMap> rows = db.executeQuery(sql, {u":audit_no"_s}, {auditNumber}, false).toMaps();
        if (rows.isEmpty())
            return std::nullopt;
        // The first first() takes the row and the second its single column, so the two queries can
        // name their counts differently.
        return rows.first().first().toInt();
    } catch (const DatabaseError &) {
        return std::nullopt;
    }
}

} // namespace

CQCProcessor::CQCProcessor(Database &db)
    : m_db(db)
{ }

std::optional<bool> CQCProcessor::completionState(const QString &auditNumber) const
{
    const std::optional<int> unanswered = countOf(m_db, QUERY_UNANSWERED, auditNumber);
    if (!unanswered)
        return std::nullopt;
    // Only a NULL answer counts as unanswered. An audit without questions also counts zero and so
    // reports true; questionsExistState tells that case apart.
    return *unanswered == 0;
}

std::optional<bool> CQCProcessor::questionsExistState(const QString &auditNumber) const
{
    const std::optional<int> questions = countOf(m_db, QUERY_QUESTIONS_EXIST, auditNumber);
    if (!questions)
        return std::nullopt;
    return *questions > 0;
}

bool CQCProcessor::checkAuditCompleted(const QString &auditNumber) const
{
    return completionState(auditNumber).value_or(false);
}

bool CQCProcessor::questionsExist(const QString &auditNumber) const
{
    return questionsExistState(auditNumber).value_or(false);
}

} // namespace qtx
