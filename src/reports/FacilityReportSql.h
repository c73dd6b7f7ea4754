#pragma once

#include <QString>

namespace qtx {

// The reads the facility reports share. Every statement binds its values;
// translations come from the "_tl" tables by key, as the catalogue reads them.
class FacilityReportSql
{
public:
    FacilityReportSql() = delete;

    // :audit_no. AUDIT_TYPE and the type's DESCR.
    static const QString GET_AUDIT_TYPE_INFO;
    // :audit_no. The company, facility, auditor and primary contact of the audit.
    static const QString GET_AUDIT_INFORMATION;
    // :audit_no, :locale. The score-applicable sections with their scores.
    static const QString GET_BRAND_RESULT_SCORE;
    // The same rows, as the category summary reads them.
    static const QString GET_SECTION_CATEGORY_RESULT_SCORE;
    // :audit_no. The audit's own score, maximum, final score and result.
    static const QString GET_AUDIT_OVERALL_SCORE;
    // :audit_no. Every section of the audit with its number of question rows.
    static const QString GET_REPORTS_SECTIONS;
    // :aus_seq. The question rows of one audit section.
    static const QString GET_QUESTIONS;
    // :ausq_seq. The predefined notes chosen for one question row, as PREDEF.
    static const QString GET_PREDEF_NOTES;
};

} // namespace qtx
