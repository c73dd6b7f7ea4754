#pragma once

#include "reports/FacilityReport.h"

namespace qtx {

// The audit report of every audit type without a layout of its own: the
// facility report's opening, the section scores, then each section's
// questions with their answers and notes.
class DefaultFacilityReport : public FacilityReport
{
public:
    explicit DefaultFacilityReport(Database &database);

    QByteArray generateReport(const QString &auditNumber) override;

private:
    void addResultsTableHeader();
    void addStandardResultTableHeader();
    void addDataTables();
};

} // namespace qtx
