#pragma once

#include "reports/ReportBase.h"

namespace qtx {

class SqlRow;

// The audit report of every audit type without a layout of its own: the
// maker's logo and title, the company and audit information, the section
// scores, then each section's questions with their answers and notes.
// Answers and notes are set in Courier, the rest in the report fonts.
class DefaultFacilityReport : public ReportBase
{
public:
    explicit DefaultFacilityReport(Database &database);

    QByteArray generateReport(const QString &auditNumber) override;

protected:
    void addInfoNameValueCellsToTable(PdfTable &table, const QString &name, const QString &value) override;

private:
    void addLogo();
    void addTitle();
    void addInfoTable();
    void addResultsTableHeader();
    void addStandardResultTableHeader();
    void addDataTables();
    void addSection(PdfTable &table, const SqlRow &section);
    void addSectionHeaderCell(PdfTable &table, const QString &name);
    [[nodiscard]] QString notesText(const SqlRow &question);
};

} // namespace qtx
