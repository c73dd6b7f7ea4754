#pragma once

#include "reports/FacilityReport.h"

namespace qtx {

// The report of the "KWTRIRE" programme: the facility report's opening, a
// summary of earned and possible points, score and result by category closed
// by the audit's overall row, then on a new page every section's questions.
class KWTUIREFacilityReport : public FacilityReport
{
public:
    static constexpr QLatin1StringView AUDIT_TYPE{"KWTRIRE"};

    explicit KWTUIREFacilityReport(Database &database);

    QByteArray generateReport(const QString &auditNumber) override;

private:
    void addSummaryHeader();
    void addResultsTableHeader();
    // True when a category row was written.
    bool addStandardResultTableHeader(PdfTable &body);
    void addOverallScore(PdfTable &body);
    void addDataTables();
};

} // namespace qtx
