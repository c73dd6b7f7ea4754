#include "search/SectionSearcher.h"

using namespace Qt::StringLiterals;

namespace qtx {

// Copies of a repeated section share their template's place; their own key
// keeps them in one order from search to search.
const QString SectionSearcher::QUERY_SEARCH_SECTIONS
    = uR"(SELECT aus.SEQ AS SEQ, aus.SECTION_NAME AS TEXT, ats.SEC_DSP_ID AS NUMBER
    FROM nv_audit_sections aus
    JOIN nv_at_sections ats ON aus.ATS_SEQ = ats.SEQ
    WHERE aus.AUDIT_NO = :parameter AND aus.SECTION_NAME LIKE '%' || :search || '%'
    ORDER BY ats.DSP_SEQ_NBR, aus.SEQ)"_s;

qsizetype SectionSearcher::loadSearch(
    const QString &searchText, const QString &auditNumber, const QString &statement, bool bindAudit)
{
    if (!statement.isEmpty())
        return Searcher::loadSearch(searchText, auditNumber, statement, bindAudit);
    return run(QUERY_SEARCH_SECTIONS, {u":parameter"_s, u":search"_s}, {auditNumber, searchText});
}

} // namespace qtx
