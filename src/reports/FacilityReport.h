#pragma once

#include "reports/ReportBase.h"

namespace qtx {

class SqlRow;

// What the facility report layouts open and close alike: the maker's logo,
// the title, the company and audit information side by side, and each
// section's questions with their answers and notes. Answers and notes are set
// in Courier, everything else in the report fonts.
class FacilityReport : public ReportBase
{
protected:
    explicit FacilityReport(Database &database);

    void addInfoNameValueCellsToTable(PdfTable &table, const QString &name, const QString &value) override;

    void addLogo();
    void addTitle();
    // The outer table's relative widths and its width in percent.
    void addInfoTable(const QList<qreal> &widths, qreal widthPercent);
    // The detail table of every section that has question rows, in a table
    // the caller spaces.
    [[nodiscard]] PdfTable dataTable();

private:
    void addSection(PdfTable &table, const SqlRow &section);
    void addSectionHeaderCell(PdfTable &table, const QString &name);
    [[nodiscard]] QString notesText(const SqlRow &question);
};

} // namespace qtx
