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
public:
    // A centred cell of the score tables, with the border given and 5 points below its text.
    [[nodiscard]] static PdfCell scoreTableCell(Phrase phrase, int border);

protected:
    explicit FacilityReport(Database &database);

    void addInfoNameValueCellsToTable(PdfTable &table, const QString &name, const QString &value) override;

    // Opens the audit's document with what every facility layout starts
    // with: the maker's logo, the title, and the company and audit
    // information (the outer table's relative widths and its width in percent).
    void openReport(const QString &auditNumber, const QList<qreal> &infoWidths, qreal infoWidthPercent);
    // The detail table of every section that has question rows, the space
    // given above it. It is added a section at a time: one table of the
    // same columns and no space between lays out the same, and a long audit's
    // rows are never all held at once.
    void addDetailTable(qreal spacingBefore);

private:
    void addLogo();
    void addTitle();
    void addInfoTable(const QList<qreal> &widths, qreal widthPercent);
    [[nodiscard]] PdfTable sectionTable(const SqlRow &section);
    void addSectionHeaderCell(PdfTable &table, const QString &name);
    [[nodiscard]] QString notesText(const SqlRow &question);
};

} // namespace qtx
